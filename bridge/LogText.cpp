/*
 * Formats a float by taking its shortest round-trip digits and decimal exponent from to_chars,
 * then placing the point itself.
 */
#include "bridge/LogText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Tamsel {

std::string FloatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // The shortest digits d.ddd and their decimal exponent.
    char buf[32];
    // The sign is left out here and added later from signbit, so negative zero gives "-0".
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    const std::string text(buf, r.ptr);
    const size_t e = text.find('e');
    std::string digits;
    for (size_t i = 0; i < e; ++i) {
        if (text[i] != '.') digits += text[i];
    }
    const int exponent = std::atoi(text.c_str() + e + 1);
    std::string out = std::signbit(value) ? "-" : "";
    if (digits == "0") return out + "0";
    // 1.5e7 has digits "15" and exponent 7, giving "1.5E+07"; the exponent is padded to two
    // digits.
    if (exponent >= 7 || exponent < -4) {
        out += digits[0];
        if (digits.size() > 1) out += "." + digits.substr(1);
        const int magnitude = std::abs(exponent);
        out += exponent < 0 ? "E-" : "E+";
        if (magnitude < 10) out += '0';
        return out + std::to_string(magnitude);
    }
    // 0.05 has digit "5" and exponent -2, so one zero follows the point.
    if (exponent < 0) return out + "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    // Digits before the point: 300 has "3" and exponent 2, so two zeros are appended, while 12.5
    // splits "125" after two.
    const size_t whole = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0');
    return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

}  // namespace Tamsel
