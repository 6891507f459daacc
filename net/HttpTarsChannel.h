// The gateway channel: each call is packed as a version-3 TUP packet (the servant, the
// function name, the request under "tReq") and posted to the gateway, at most 5 at once.
// When a reply arrives, the call reads its return code and response record, the network
// manager broadcasts it, and only then does the caller's response handler run. A transport
// failure (no reply, an HTTP error status, a reply above MaxReplyBytes, the 30 s time-out)
// reaches only the caller's error handler, with code 0.
//
//   HttpTarsChannel channel(receive, "https://gateway.example/tup", "tamselui");
//   channel.Send(call, onReply, onError);
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "net/HttpChannel.h"
#include "net/HttpTars.h"
#include "net/HttpTarsRequest.h"
#include "platform/tars/OutputStream.h"

namespace Tamsel {

class HttpTarsChannel : public HttpChannel {
public:
    // The network manager's Receive: broadcasts a call that got a reply under its function id.
    using NetMgrReceive = std::function<void(const std::shared_ptr<HttpTars>&)>;
    using RspTarsHandler = HttpTarsRequest::RspTarsHandler;

    static constexpr int64_t kDefaultMaxReplyBytes = int64_t{16} << 20;

    HttpTarsChannel(NetMgrReceive netMgr, std::string url, std::string servantName);

    NetMgrReceive netMgr;
    int Timeout = 30;  // seconds
    std::string url;
    std::string servantName;
    // Largest reply body read; a larger one is a transport failure. Plain channels have none.
    int64_t MaxReplyBytes = kDefaultMaxReplyBytes;

    using HttpChannel::Send;
    // Queues one call. A closed channel ignores it; a call without a request record cannot
    // be packed and raises an argument error, with nothing queued.
    void Send(std::shared_ptr<HttpTars> req, RspTarsHandler rspHandler, ErrorHandler errorHandler);
    void Receive(const HttpRequestPtr& rsp) override;

    // The POST of one call: the packed TUP request as the whole body, the header
    // "Content-Type: multipart/form-data", the time-out and the reply cap.
    std::shared_ptr<Web::WebRequest> CreateUnityWebRequest(const HttpTars& req);

private:
    tamsel::tars::OutputStream packet_;  // reused for every call
};

}  // namespace Tamsel
