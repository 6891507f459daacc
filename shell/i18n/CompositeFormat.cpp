/*
 * Fills a composite format text in one left-to-right pass: plain bytes and doubled braces go to
 * the output, and each placeholder is parsed, checked against the values and appended with its
 * padding. The reading helpers advance the caller's index, so the main loop and the helpers share
 * one position. The first error throws FormatException, so a caller gets the whole text or none of
 * it.
 */
#include "shell/i18n/CompositeFormat.h"

namespace Tamsel {
namespace {

constexpr int kMaxWidth = 1000000;

[[noreturn]] void Malformed(std::string_view format, size_t at) {
    throw FormatException("format text is malformed at character " + std::to_string(at) + ": " + std::string(format));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void SkipSpaces(std::string_view format, size_t& i) {
    while (i < format.size() && format[i] == ' ') ++i;
}

// Reads digits at i into value (capped); false when there is none.
bool ReadNumber(std::string_view format, size_t& i, int& value) {
    if (i >= format.size() || !IsDigit(format[i])) return false;
    value = 0;
    for (; i < format.size() && IsDigit(format[i]); ++i) {
        // Once value reaches kMaxWidth, further digits are consumed but ignored, so it stays at
        // 9999999 or less and cannot overflow int; a width of 1000000 or more is refused by the
        // caller.
        if (value < kMaxWidth) value = value * 10 + (format[i] - '0');
    }
    return true;
}

// Characters, not bytes, count towards a width.
size_t CharacterCount(std::string_view text) {
    size_t count = 0;
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

}  // namespace

std::string FormatComposite(std::string_view format, std::span<const FormatArg> values) {
    std::string out;
    out.reserve(format.size());
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            Malformed(format, i);
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // open stays at the brace, so that an error names where the placeholder begins and not
        // where parsing stopped.
        const size_t open = i++;
        int index = 0;
        if (!ReadNumber(format, i, index)) Malformed(format, open);
        SkipSpaces(format, i);
        int width = 0;
        bool leftAligned = false;
        if (i < format.size() && format[i] == ',') {
            ++i;
            SkipSpaces(format, i);
            if (i < format.size() && format[i] == '-') {
                leftAligned = true;
                ++i;
            }
            if (!ReadNumber(format, i, width) || width >= kMaxWidth) Malformed(format, open);
            SkipSpaces(format, i);
        }
        if (i < format.size() && format[i] == ':') {
            // Skips to the first '}', so a doubled brace is no escape inside a format string.
            const size_t close = format.find('}', i);
            if (close == std::string_view::npos) Malformed(format, open);
            i = close;
        }
        if (i >= format.size() || format[i] != '}') Malformed(format, open);
        ++i;
        if (static_cast<size_t>(index) >= values.size()) {
            throw FormatException("format placeholder {" + std::to_string(index) + "} has no value (" +
                                  std::to_string(values.size()) + " given)");
        }
        const std::string& text = values[static_cast<size_t>(index)].text();
        const size_t length = CharacterCount(text);
        // A value as long as the width or longer is neither padded nor cut: "{0,5}" puts 3 spaces
        // before "ab" and leaves "abcdef" as it is.
        const size_t pad = length < static_cast<size_t>(width) ? static_cast<size_t>(width) - length : 0;
        if (!leftAligned) out.append(pad, ' ');
        out += text;
        if (leftAligned) out.append(pad, ' ');
    }
    return out;
}

}  // namespace Tamsel
