// Headless text layout: how many lines a label's text takes in its element.
//
// There are no fonts here, so every character advances by a fixed share of the font size:
// half of it for narrow characters (Latin, digits, punctuation), all of it for wide ones
// (CJK ideographs, kana, hangul, full-width forms). Lines end at every "\n" and wrap where
// the next character would pass the width: after the last space on the line when there is
// one (the spaces at the break take no room), else before the character. A wide character
// may start a new line anywhere. Rich-text tags ("<b>", "<color=#fff>", "</size>") take no
// room when rich text is on. Bytes that are not UTF-8 count as one narrow character each.
#pragma once

#include <string_view>

namespace Tamsel::UI {

struct TextLayoutSettings {
    float fontSize = 24;
    float width = 0;  // 0 or less: lines end only at "\n"
    bool wordWrap = true;
    bool richText = true;
};

// The number of lines; an empty text takes none.
int CountLines(std::string_view text, const TextLayoutSettings& settings);

// The advance of a character of this code point, in font sizes (0.5 or 1).
float CharacterAdvance(char32_t codePoint);

}  // namespace Tamsel::UI
