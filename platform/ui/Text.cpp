/*
 * Copies the label's fields into layout settings for CountLines; without a rectangle the width
 * stays 0, which turns wrapping off.
 */
#include "platform/ui/Text.h"

#include "platform/ui/TextLayout.h"

namespace Tamsel::UI {

int Text::lineCount() const {
    TextLayoutSettings settings;
    settings.fontSize = fontSize;
    settings.wordWrap = wordWrap;
    settings.richText = richText;
    if (auto rect = uiRect()) settings.width = rect->size.x;
    return CountLines(text, settings);
}

}  // namespace Tamsel::UI
