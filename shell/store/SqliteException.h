// The one error of the store: a statement SQLite refused, a connection that cannot open, a
// builder given lists that do not fit, or a reader used after a later query replaced it.
#pragma once

#include <stdexcept>
#include <string>

namespace Tamsel {

class SqliteException : public std::runtime_error {
public:
    // `resultCode` is SQLite's result code, or SQLITE_ERROR (1) for the store's own checks.
    explicit SqliteException(const std::string& message, int resultCode = 1)
        : std::runtime_error(message), resultCode_(resultCode) {}
    int ResultCode() const { return resultCode_; }

private:
    int resultCode_;
};

}  // namespace Tamsel
