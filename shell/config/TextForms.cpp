#include "shell/config/TextForms.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace Tamsel {
namespace {

bool IsWhiteSpace(char32_t c) {
    if (c >= 0x09 && c <= 0x0D) return true;
    switch (c) {
        case 0x20:
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000: return true;
        default: return c >= 0x2000 && c <= 0x200A;
    }
}

// The code point of a well-formed sequence of `length` bytes at p, else none (-1).
int64_t Decode(const unsigned char* p, size_t length) {
    if (length == 1) return p[0] < 0x80 ? p[0] : -1;
    const unsigned char lead = p[0];
    char32_t value = 0;
    if (length == 2 && lead >= 0xC2 && lead <= 0xDF)
        value = lead & 0x1F;
    else if (length == 3 && lead >= 0xE0 && lead <= 0xEF)
        value = lead & 0x0F;
    else
        return -1;
    for (size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) return -1;
        value = (value << 6) | (p[i] & 0x3F);
    }
    // Overlong and surrogate forms are no white space either way; only the value matters.
    return value;
}

// Length of the white-space character that begins at text[pos], or 0.
size_t SpaceAt(std::string_view text, size_t pos) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + pos;
    const size_t left = text.size() - pos;
    // Every white-space character is at most three bytes long in UTF-8.
    const size_t length = p[0] < 0x80 ? 1 : (p[0] >= 0xE0 ? 3 : 2);
    if (length > left) return 0;
    const int64_t c = Decode(p, length);
    return c >= 0 && IsWhiteSpace(static_cast<char32_t>(c)) ? length : 0;
}

// Length of the white-space character that ends at text[end - 1], or 0.
size_t SpaceBefore(std::string_view text, size_t end) {
    size_t start = end - 1;
    while (start > 0 && end - start < 3 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    const size_t length = SpaceAt(text, start);
    return start + length == end ? length : 0;
}

}  // namespace

std::string_view TrimWhiteSpace(std::string_view text) {
    size_t begin = 0;
    while (begin < text.size()) {
        const size_t length = SpaceAt(text, begin);
        if (length == 0) break;
        begin += length;
    }
    size_t end = text.size();
    while (end > begin) {
        const size_t length = SpaceBefore(text, end);
        if (length == 0) break;
        end -= length;
    }
    return text.substr(begin, end - begin);
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    std::string out(folder);
    if (out.back() != '/') out += '/';
    return out.append(name);
}

}  // namespace Tamsel
