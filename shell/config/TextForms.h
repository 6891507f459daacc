// Small text rules shared by the shell's configuration and localisation code: trimming as
// the language and configuration files are trimmed, the default text of numbers and flags
// (as the build summary, the format texts and the vector text show them), and path joins.
#pragma once

#include <string>
#include <string_view>

#include "core/log/BoolText.h"

namespace Tamsel {

// The text without the Unicode white space (tabs, line ends, spaces, no-break and
// ideographic spaces ...) at both ends. Ill-formed UTF-8 is never trimmed.
std::string_view TrimWhiteSpace(std::string_view text);

// The default decimal text of a number: the shortest digits that read back as the same
// value, in plain form ("0.25", "1234567") while the decimal exponent lies from -4 up to
// 6 (float) or 14 (double), else in exponent form ("1E+20", "1.5E-07"); "NaN", "Infinity"
// and "-Infinity" for the special values.
std::string NumberText(float value);
std::string NumberText(double value);

// folder and name with one "/" between them unless the folder ends with one; the name
// alone when the folder is empty.
std::string JoinPath(std::string_view folder, std::string_view name);

}  // namespace Tamsel
