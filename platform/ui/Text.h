// A text label. Headless: the text and its settings are kept, nothing is drawn.
#pragma once

#include <string>

#include "platform/ui/Graphic.h"

namespace Tamsel::UI {

enum class TextAlignment { UpperLeft, UpperCenter, MiddleLeft, MiddleCenter, LowerLeft, LowerCenter };

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 24;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool richText = true;
};

}  // namespace Tamsel::UI
