// A text label. Headless: the text and its settings are kept and laid out into lines (see
// TextLayout.h), nothing is drawn.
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
    bool wordWrap = true;

    // Lays the text out at once in the element's width (no element: no wrapping) and gives
    // the number of lines it takes; an empty text takes none.
    int lineCount() const;
};

}  // namespace Tamsel::UI
