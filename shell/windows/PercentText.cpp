/*
 * Rounds on decimal digits instead of multiplying the float, so the product's binary error cannot
 * tip a half the wrong way.
 */
#include "shell/windows/PercentText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Tamsel {

std::string FormatPercentNoDecimals(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "∞" : "-∞";
    // Seven significant digits: "d.dddddde±XX".
    char buffer[32];
    // Index 0 holds the first digit, 2 to 7 the other six, and the signed exponent starts at 9.
    std::snprintf(buffer, sizeof buffer, "%.6e", std::fabs(static_cast<double>(value)));
    std::string digits;
    digits.push_back(buffer[0]);
    for (int i = 2; i < 8; ++i) digits.push_back(buffer[i]);
    const int exponent = std::atoi(buffer + 9);
    // Times 100: the decimal point moves two places; the whole part has exponent + 3 digits.
    const int wholeDigits = exponent + 3;
    std::string whole;
    bool roundUp = false;
    if (wholeDigits > 0) {
        // 0.4256 has exponent -1, so two whole digits: "42", and the next digit, 5, rounds it up
        // to 43.
        for (int i = 0; i < wholeDigits; ++i) whole.push_back(i < 7 ? digits[i] : '0');
        roundUp = wholeDigits < 7 && digits[wholeDigits] >= '5';
    } else {
        // 0.005 has no whole digits but a first digit of 5, so it becomes 1.
        roundUp = wholeDigits == 0 && digits[0] >= '5';
    }
    if (roundUp) {
        int i = static_cast<int>(whole.size()) - 1;
        // Carries through nines: 0.996 gives "99", then "00", and the inserted 1 makes "100".
        for (; i >= 0 && whole[i] == '9'; --i) whole[i] = '0';
        if (i >= 0) {
            whole[i] = static_cast<char>(whole[i] + 1);
        } else {
            whole.insert(whole.begin(), '1');
        }
    }
    const size_t firstNonZero = whole.find_first_not_of('0');
    whole = firstNonZero == std::string::npos ? std::string() : whole.substr(firstNonZero);
    // The sign needs a digit to stand before: -0.001 gives "%".
    if (value < 0 && !whole.empty()) whole.insert(whole.begin(), '-');
    return whole + "%";
}

}  // namespace Tamsel
