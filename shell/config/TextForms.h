// Small text rules shared by the shell's configuration and localisation code: trimming as
// the language and configuration files are trimmed, and path joins (the default text of
// numbers and flags comes from platform/text).
#pragma once

#include <string>
#include <string_view>

#include "platform/text/TextForms.h"

namespace Tamsel {

// The text without the Unicode white space (tabs, line ends, spaces, no-break and
// ideographic spaces ...) at both ends. Ill-formed UTF-8 is never trimmed.
std::string_view TrimWhiteSpace(std::string_view text);

// folder and name with one "/" between them unless the folder ends with one; the name
// alone when the folder is empty.
std::string JoinPath(std::string_view folder, std::string_view name);

}  // namespace Tamsel
