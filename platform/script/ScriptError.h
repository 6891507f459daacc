// Errors of script calls as C++ exceptions: a Lua error (its message and traceback), and the
// invalid-cast error of a callback called with the wrong signature or returning the wrong type.
#pragma once

#include <stdexcept>
#include <string>

namespace Tamsel::Script {

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InvalidCastError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Tamsel::Script
