/*
 * Moves each request from a waiting queue to an in-flight list and then, once it is done, to its
 * handler. Both Send and the timer's Update end in SendNextReqs, where transfers start. A poll
 * clears finished requests first, so the slots they free are refilled in the same poll. The lists
 * have no lock, so callers must stay on one thread.
 */
#include "net/HttpChannel.h"

#include <typeinfo>

#include "core/cipher/ArgumentException.h"
#include "core/log/UnityLogHelper.h"
#include "core/timer/TimerV2.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TypeName.h"

namespace Tamsel {

using Common::UnityLogHelper;

namespace {
constexpr const char* kClosed = "链接Close";
}

HttpChannel::HttpChannel(std::string tag) : TAG(std::move(tag)) {
    sendReceiveTimer =
        Common::TimerV2::Create(0, Common::Action(this, &HttpChannel::Update, "Update"), -1, 0.1f, false)->Start();
}

HttpChannel::~HttpChannel() {
    // The timer's action was built on the plain `this`, so polling has to stop before the members
    // go away.
    if (sendReceiveTimer) sendReceiveTimer->Stop();
    for (auto& req : reqList) FreeWebRequest(*req);
}

void HttpChannel::FreeWebRequest(HttpRequest& request) {
    if (request.webRequest) request.webRequest->Abort();
    // With the pointer cleared, a second call on the same request does nothing.
    request.webRequest.reset();
}

void HttpChannel::Guarded(const char* step, const std::function<void()>& fn) {
    // Without an engine there is no boundary: what `fn` throws reaches the caller.
    if (!Engine::Engine::HasCurrent()) {
        fn();
        return;
    }
    Engine::Engine::Current().Guard("  at " + Engine::QualifiedTypeName(typeid(*this)) + "." + step + " ()", fn);
}

void HttpChannel::Close() {
    isClosed_ = true;
    if (sendReceiveTimer) sendReceiveTimer->Stop();
    // Handlers may send (ignored now) but nothing else touches the lists meanwhile.
    while (!wait2SendList.empty()) {
        auto req = wait2SendList.front();
        // Taken out before its handler runs, so a handler that calls Close again finds only the
        // remaining requests and none is told twice.
        wait2SendList.pop_front();
        if (req->errorHandler) Guarded("Close", [&] { req->errorHandler(HttpError(kClosed, 0)); });
        FreeWebRequest(*req);
    }
    while (!reqList.empty()) {
        auto req = reqList.back();
        reqList.pop_back();
        if (req->errorHandler) Guarded("Close", [&] { req->errorHandler(HttpError(kClosed, 0)); });
        FreeWebRequest(*req);
    }
}

void HttpChannel::Send(HttpRequestPtr req) {
    if (!req || isClosed_) return;
    if (!req->webRequest) throw Common::ArgumentException("HttpRequest.webRequest is none");
    wait2SendList.push_back(std::move(req));
    SendNextReqs();
}

void HttpChannel::Send(std::shared_ptr<Web::WebRequest> webRequest, RspHandler rspHandler, ErrorHandler errorHandler,
                       std::any customData) {
    auto req = std::make_shared<HttpRequest>();
    req->webRequest = std::move(webRequest);
    req->rspHandler = std::move(rspHandler);
    req->errorHandler = std::move(errorHandler);
    req->customData = std::move(customData);
    Send(std::move(req));
}

void HttpChannel::SendNextReqs() {
    // With a cap of 10, 9 running and 3 waiting, one starts and two stay queued. The cast keeps
    // the comparison signed, so a negative cap starts nothing instead of becoming a huge unsigned
    // limit.
    while (static_cast<int>(reqList.size()) < MaxRequestCount && !wait2SendList.empty()) {
        auto req = wait2SendList.front();
        wait2SendList.pop_front();
        req->webRequest->Send();
        reqList.push_back(std::move(req));
    }
}

void HttpChannel::Update() {
    UpdateReqList();
    SendNextReqs();
}

void HttpChannel::UpdateReqList() {
    // By index: a handler may start new requests (appended) or close the channel (emptied).
    for (size_t i = 0; i < reqList.size();) {
        auto req = reqList[i];
        // A request whose web request is gone counts as finished, so Receive can report it.
        if (req->webRequest && !req->webRequest->isDone()) {
            ++i;
            continue;
        }
        // `i` stays put, because the next request slides into this place; `req` keeps the erased
        // one alive for the two steps below.
        reqList.erase(reqList.begin() + static_cast<std::ptrdiff_t>(i));
        Guarded("Receive", [&] { Receive(req); });
        Dispose(req);
    }
}

void HttpChannel::Receive(const HttpRequestPtr& rsp) {
    const Web::WebRequest* web = rsp->webRequest.get();
    if (web && web->result() == Web::WebResult::Success) {
        if (rsp->rspHandler) rsp->rspHandler(rsp);
        return;
    }
    // A web request taken away by its owner while it ran ends as a failure, not a crash.
    const std::string error = web ? web->error() : "the web request is gone";
    UnityLogHelper::Error(TAG, Engine::SimpleTypeName(typeid(*this)) + ".Receive Error: " + error);
    if (rsp->errorHandler) rsp->errorHandler(HttpError(error, 0));
}

void HttpChannel::Dispose(const HttpRequestPtr& rsp) { FreeWebRequest(*rsp); }

}  // namespace Tamsel
