// The loading window's percentage text: the value as the custom number format "{0:#%}"
// writes it. The value is first rounded to 7 significant digits, as a 32-bit float is for
// display, then taken times 100 and rounded to a whole number, halves away from zero; no
// digit is written for a whole number of 0, so a value that rounds to 0 gives "%" alone.
#pragma once

#include <string>

namespace Tamsel {

std::string FormatPercentNoDecimals(float value);

}  // namespace Tamsel
