/*
 * Formats floating-point numbers and flags as text. A number is first reduced to its shortest
 * round-trip digits and a decimal exponent; Number then places the point itself, choosing plain or
 * exponent form by a limit that depends on the type.
 */
#include "platform/text/TextForms.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace Tamsel {
namespace {

// Digits and decimal exponent of the shortest round-trip form: value = d.ddd x 10^exponent.
template <class T>
void ShortestDigits(T value, std::string& digits, int& exponent) {
    // Appends to digits, so the caller passes it empty, and a value without sign. For example,
    // 1500 becomes "1.5e+03", giving digits "15" and exponent 3.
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
    // Handled first because these values have no digits or exponent to split.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    // signbit also catches negative zero, which comes out as "-0".
    std::string out = std::signbit(value) ? "-" : "";
    std::string digits;
    int exponent = 0;
    ShortestDigits(std::fabs(value), digits, exponent);
    // With digits "15", exponent -4 gives "0.00015" and exponent 3 pads to "1500"; digits "125"
    // with exponent 1 split into "12.5".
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
    // The exponent has at least two digits: "1E+07", but "1E+100".
    if (magnitude < 10) out += '0';
    return out + std::to_string(magnitude);
}

}  // namespace

// The limits differ by type, so ten million is "1E+07" as a float and "10000000" as a double.
std::string NumberText(float value) { return Number(value, 7); }
std::string NumberText(double value) { return Number(value, 15); }

std::string BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace Tamsel
