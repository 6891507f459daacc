/*
 * Reads a colour from "#" and hex digits, or from a fixed list of names in any letter case. Both
 * ways end in FromHex, which scales each channel to 0 to 1; text that fits neither gives no value.
 */
#include "platform/engine/ColorUtility.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace Tamsel::Engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<HtmlColor> FromHex(std::string_view digits) {
    const size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    const bool shortForm = n <= 4;
    // Alpha starts at 1, so the forms with three or six digits come out opaque.
    std::array<float, 4> channels = {0, 0, 0, 1};
    const size_t count = shortForm ? n : n / 2;
    for (size_t i = 0; i < count; ++i) {
        int value;
        if (shortForm) {
            const int d = HexDigit(digits[i]);
            if (d < 0) return std::nullopt;
            // Times 17 doubles the digit, as a short form means: "a" is 10, giving 170, the same
            // as "aa".
            value = d * 17;
        } else {
            const int hi = HexDigit(digits[2 * i]), lo = HexDigit(digits[2 * i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            value = hi * 16 + lo;
        }
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    return HtmlColor{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace

std::optional<HtmlColor> ColorUtility::TryParseHtmlString(std::string_view text) {
    // After "#" only hex is tried, never a name; a lone "#" leaves no digits and is refused by
    // length.
    if (text.starts_with("#")) return FromHex(text.substr(1));
    static const std::pair<const char*, const char*> kNames[] = {
        {"red", "ff0000"},       {"cyan", "00ffff"},   {"blue", "0000ff"},    {"darkblue", "0000a0"},
        {"lightblue", "add8e6"}, {"purple", "800080"}, {"yellow", "ffff00"},  {"lime", "00ff00"},
        {"fuchsia", "ff00ff"},   {"white", "ffffff"},  {"silver", "c0c0c0"},  {"grey", "808080"},
        {"gray", "808080"},      {"black", "000000"},  {"orange", "ffa500"},  {"brown", "a52a2a"},
        {"maroon", "800000"},    {"green", "008000"},  {"olive", "808000"},   {"navy", "000080"},
        {"teal", "008080"},      {"aqua", "00ffff"},   {"magenta", "ff00ff"},
    };
    std::string lower(text);
    // The cast keeps tolower defined for bytes above 127, which a signed char would pass as
    // negative.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [name, hex] : kNames) {
        if (lower == name) return FromHex(hex);
    }
    return std::nullopt;
}

}  // namespace Tamsel::Engine
