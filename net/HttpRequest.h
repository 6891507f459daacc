// One queued web request of an HttpChannel: the web request itself (owned by the channel once
// sent), the caller's two handlers and a value of the caller's, carried untouched.
#pragma once

#include <any>
#include <functional>
#include <memory>

#include "net/HttpError.h"
#include "platform/web/WebRequest.h"

namespace Tamsel {

class HttpRequest;
using HttpRequestPtr = std::shared_ptr<HttpRequest>;

class HttpRequest {
public:
    using ErrorHandler = std::function<void(const HttpError&)>;
    using RspHandler = std::function<void(const HttpRequestPtr&)>;

    virtual ~HttpRequest() = default;

    std::shared_ptr<Web::WebRequest> webRequest;
    ErrorHandler errorHandler;
    RspHandler rspHandler;
    std::any customData;
};

}  // namespace Tamsel
