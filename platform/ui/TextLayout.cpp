#include "platform/ui/TextLayout.h"

#include <cctype>

namespace Tamsel::UI {
namespace {

// Reads one UTF-8 character at `at`; a malformed byte reads as itself, one byte long.
char32_t NextCodePoint(std::string_view text, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        at += 1;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    }
    if (length == 0 || at + length > text.size()) {
        at += 1;
        return lead;
    }
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            at += 1;
            return lead;
        }
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    at += length;
    return value;
}

bool IsTagStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '/' || c == '#'; }

// The length of a rich-text tag at `at` ("<" to ">" on one line, at most 128 bytes, its name
// starting with a letter, "/" or "#"), or 0 when there is none.
size_t TagLength(std::string_view text, size_t at) {
    if (text[at] != '<' || at + 2 >= text.size() || !IsTagStart(text[at + 1])) return 0;
    for (size_t i = at + 2; i < text.size() && i - at < 128; ++i) {
        if (text[i] == '>') return i - at + 1;
        if (text[i] == '<' || text[i] == '\n') return 0;
    }
    return 0;
}

}  // namespace

float CharacterAdvance(char32_t c) {
    const bool wide = (c >= 0x1100 && c <= 0x115F) ||    // hangul jamo
                      (c >= 0x2E80 && c <= 0xA4CF) ||    // CJK radicals to Yi
                      (c >= 0xAC00 && c <= 0xD7A3) ||    // hangul syllables
                      (c >= 0xF900 && c <= 0xFAFF) ||    // CJK compatibility ideographs
                      (c >= 0xFE30 && c <= 0xFE4F) ||    // CJK compatibility forms
                      (c >= 0xFF00 && c <= 0xFF60) ||    // full-width forms
                      (c >= 0xFFE0 && c <= 0xFFE6) ||    // full-width signs
                      (c >= 0x1F300 && c <= 0x1FAFF) ||  // pictographs and emoji
                      (c >= 0x20000 && c <= 0x3FFFD);    // CJK extensions
    return wide ? 1.0f : 0.5f;
}

int CountLines(std::string_view text, const TextLayoutSettings& settings) {
    if (text.empty()) return 0;
    const bool wrap = settings.wordWrap && settings.width > 0;
    int lines = 1;
    float lineWidth = 0;    // of the characters on the current line
    float sinceBreak = 0;   // of those after the last break opportunity
    bool hasBreak = false;  // the current line has a place to break at
    bool lineHasContent = false;
    for (size_t at = 0; at < text.size();) {
        if (settings.richText) {
            if (const size_t tag = TagLength(text, at)) {
                at += tag;
                continue;
            }
        }
        const char32_t c = NextCodePoint(text, at);
        if (c == '\n') {
            ++lines;
            lineWidth = sinceBreak = 0;
            hasBreak = lineHasContent = false;
            continue;
        }
        const float advance = CharacterAdvance(c) * settings.fontSize;
        if (c == ' ' || c == '\t') {
            // A space never starts a wrap: it takes room only when a word follows it.
            lineWidth += advance;
            sinceBreak = 0;
            hasBreak = true;
            continue;
        }
        const bool wide = CharacterAdvance(c) >= 1.0f;
        if (wrap && lineHasContent && lineWidth + advance > settings.width + 1e-3f) {
            ++lines;
            if (hasBreak && !wide) {
                // The word since the last space moves to the new line with this character.
                lineWidth = sinceBreak;
            } else {
                lineWidth = sinceBreak = 0;
            }
            hasBreak = false;
        }
        if (wide) {
            // A wide character can be broken before or after.
            lineWidth += advance;
            sinceBreak = 0;
            hasBreak = true;
        } else {
            lineWidth += advance;
            sinceBreak += advance;
        }
        lineHasContent = true;
    }
    return lines;
}

}  // namespace Tamsel::UI
