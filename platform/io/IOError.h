// The failure of a stream or file operation: what was attempted, on what, and why.
#pragma once

#include <stdexcept>

namespace Tamsel::IO {

class IOError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Tamsel::IO
