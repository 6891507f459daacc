// A text label. Headless: the text and its settings are kept, nothing is drawn.
#pragma once

#include <string>

#include "platform/ui/Visual.h"

namespace Tamsel::UI {

// Horizontal placement of the lines; every label sits on its element's vertical middle.
enum class TextAlign { Left, Center, Right };

class Text : public Visual {
public:
    std::string text;
    float fontSize = 24;
    TextAlign alignment = TextAlign::Center;
    bool richText = true;
};

}  // namespace Tamsel::UI
