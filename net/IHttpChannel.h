// What every request channel offers.
#pragma once

#include "net/HttpRequest.h"

namespace Tamsel {

class IHttpChannel {
public:
    virtual ~IHttpChannel() = default;
    virtual void Send(HttpRequestPtr request) = 0;
    virtual void Receive(const HttpRequestPtr& request) = 0;
    virtual void Dispose(const HttpRequestPtr& request) = 0;
    virtual void Close() = 0;
};

// A class without members; nothing in the module uses it.
class Channel {};

}  // namespace Tamsel
