// The process-wide plain channel (cap 10) through which the scripts send web requests of
// their own, such as image downloads. Made on first use; needs a current engine then.
#pragma once

#include <memory>

#include "core/singleton/Singleton.h"
#include "net/HttpChannel.h"

namespace Tamsel {

class HttpChannelHelper : public Common::Singleton<HttpChannelHelper> {
public:
    void Send(HttpRequestPtr req) { httpChannel->Send(std::move(req)); }
    void Send(std::shared_ptr<Web::WebRequest> webRequest, HttpChannel::RspHandler rspHandler,
              HttpChannel::ErrorHandler errorHandler, std::any customData) {
        httpChannel->Send(std::move(webRequest), std::move(rspHandler), std::move(errorHandler), std::move(customData));
    }

    std::unique_ptr<HttpChannel> httpChannel;

private:
    friend class Common::Singleton<HttpChannelHelper>;
    HttpChannelHelper() : httpChannel(std::make_unique<HttpChannel>("HttpChannelHelper")) {}
};

}  // namespace Tamsel
