// A boolean in the class library's text form, as log lines and tables write it: "True" or
// "False". One definition for every library that writes one.
#pragma once

#include <string>

namespace Tamsel {

inline std::string BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace Tamsel
