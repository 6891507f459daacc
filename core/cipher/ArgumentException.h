// Argument errors of the cipher helpers; what() carries the exact text callers match on.
#pragma once

#include <stdexcept>
#include <string>

namespace Tamsel::Common {

class ArgumentException : public std::invalid_argument {
public:
    explicit ArgumentException(const std::string& message) : std::invalid_argument(message) {}
};

// A cipher refused its input (bad block length, bad padding, unusable key).
class CryptographicException : public std::runtime_error {
public:
    explicit CryptographicException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Tamsel::Common
