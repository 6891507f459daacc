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

// Digits and decimal exponent of the shortest round-trip form: value = d.ddd x 10^exponent.
template <class T>
void ShortestDigits(T value, std::string& digits, int& exponent) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string_view text(buf, static_cast<size_t>(r.ptr - buf));
    const size_t e = text.find('e');
    for (char c : text.substr(0, e)) {
        if (c >= '0' && c <= '9') digits += c;
    }
    exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

template <class T>
std::string Number(T value, int plainBelow) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    std::string out = std::signbit(value) ? "-" : "";
    std::string digits;
    int exponent = 0;
    ShortestDigits(std::fabs(value), digits, exponent);
    if (exponent > -5 && exponent < plainBelow) {
        if (exponent < 0) {
            out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
        } else if (digits.size() <= static_cast<size_t>(exponent) + 1) {
            out += digits + std::string(static_cast<size_t>(exponent) + 1 - digits.size(), '0');
        } else {
            out += digits.substr(0, static_cast<size_t>(exponent) + 1) + "." +
                   digits.substr(static_cast<size_t>(exponent) + 1);
        }
        return out;
    }
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    const int magnitude = std::abs(exponent);
    out += exponent < 0 ? "E-" : "E+";
    if (magnitude < 10) out += '0';
    return out + std::to_string(magnitude);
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

std::string NumberText(float value) { return Number(value, 7); }
std::string NumberText(double value) { return Number(value, 15); }

std::string JoinPath(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    std::string out(folder);
    if (out.back() != '/') out += '/';
    return out.append(name);
}

}  // namespace Tamsel
