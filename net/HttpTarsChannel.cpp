/*
 * Packs gateway calls into web requests, queues them on the base channel and decodes the replies.
 * Send wraps the call in an HttpTarsRequest, and Receive finds it again by a cast when that
 * request comes back. Packing goes through the one packet_ buffer, so two calls must not be packed
 * at the same time.
 */
#include "net/HttpTarsChannel.h"

#include "core/cipher/ArgumentException.h"
#include "platform/tars/Tup.h"

namespace Tamsel {

HttpTarsChannel::HttpTarsChannel(NetMgrReceive netMgr, std::string url, std::string servantName)
    : HttpChannel("HttpTarsChannel"),
      netMgr(std::move(netMgr)),
      url(std::move(url)),
      servantName(std::move(servantName)) {
    MaxRequestCount = 5;
}

std::shared_ptr<Web::WebRequest> HttpTarsChannel::CreateUnityWebRequest(const HttpTars& req) {
    if (!req.reqTars)
        throw Common::ArgumentException("HttpTars.reqTars is none: the call " + req.funcName + " cannot be packed");
    packet_.Clear();
    tamsel::tars::EncodeTupRequest(packet_, servantName, req.funcName, "tReq", *req.reqTars);
    const auto bytes = packet_.Bytes();
    // The packed bytes are copied into the body text, so the next call can clear packet_ while
    // this request is still waiting.
    auto web = Web::WebRequest::Post(url, std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                     "multipart/form-data");
    web->set_timeout(Timeout);
    web->set_maxResponseBytes(MaxReplyBytes);
    return web;
}

void HttpTarsChannel::Send(std::shared_ptr<HttpTars> req, RspTarsHandler rspHandler, ErrorHandler errorHandler) {
    if (IsClosed()) return;
    if (!req) throw Common::ArgumentException("HttpTars is none");
    auto queued = std::make_shared<HttpTarsRequest>();
    // Has to precede the move of req below. The request record is packed now, so later changes to
    // it do not reach the wire.
    queued->webRequest = CreateUnityWebRequest(*req);
    queued->tarsReq = std::move(req);
    queued->rspTarsHandler = std::move(rspHandler);
    queued->errorHandler = std::move(errorHandler);
    HttpChannel::Send(std::move(queued));
}

void HttpTarsChannel::Receive(const HttpRequestPtr& rsp) {
    HttpChannel::Receive(rsp);
    // After a transport failure the call keeps its errorCode and rspTars as they were, and neither
    // callback below runs.
    if (!rsp->webRequest || rsp->webRequest->result() != Web::WebResult::Success) return;
    auto* call = dynamic_cast<HttpTarsRequest*>(rsp.get());
    if (!call || !call->tarsReq) return;  // a plain request sent through this channel
    const std::string& body = rsp->webRequest->text();
    // Decoding precedes both callbacks, so each sees the final code and record; they also run when
    // the code is not 0.
    call->tarsReq->ReadHttpRsp({reinterpret_cast<const uint8_t*>(body.data()), body.size()});
    if (netMgr) netMgr(call->tarsReq);
    if (call->rspTarsHandler) call->rspTarsHandler(call->tarsReq);
}

}  // namespace Tamsel
