// A failed web request as its error handler receives it. Transport failures (no reply, an HTTP
// error status, a closed channel) carry code 0.
#pragma once

#include <string>

namespace Tamsel {

class HttpError {
public:
    HttpError(std::string message, int code) : Message(std::move(message)), Code(code) {}

    std::string Message;
    int Code;

    // "HttpError message: {0}, code: {1}"
    std::string ToString() const;
};

}  // namespace Tamsel
