// The default text of numbers and flags, as log lines, the build summary, format texts and
// vector texts show them.
#pragma once

#include <string>

namespace Tamsel {

// The default decimal text of a number: the shortest digits that read back as the same
// value, in plain form ("0.25", "1234567") while the decimal exponent lies from -4 up to
// 6 (float) or 14 (double), else in exponent form ("1E+07", "1.5E-07"); "NaN", "Infinity"
// and "-Infinity" for the special values.
std::string NumberText(float value);
std::string NumberText(double value);

// "True" or "False".
std::string BoolText(bool value);

}  // namespace Tamsel
