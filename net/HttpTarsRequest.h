// A queued gateway call: the web request with the call (tarsReq) and the caller's response
// handler (rspTarsHandler); the caller's error handler is the plain errorHandler.
#pragma once

#include <functional>
#include <memory>

#include "net/HttpRequest.h"
#include "net/HttpTars.h"

namespace Tamsel {

class HttpTarsRequest : public HttpRequest {
public:
    using RspTarsHandler = std::function<void(const std::shared_ptr<HttpTars>&)>;

    std::shared_ptr<HttpTars> tarsReq;
    RspTarsHandler rspTarsHandler;
};

}  // namespace Tamsel
