// A queue of web requests with a cap on how many run at once. The owner hands over a web
// request with a response handler and an error handler; the channel starts it when there is
// room, polls it every 0.1 s of game time and, once it is done, calls exactly one of the
// handlers and frees it. Handlers run on the main thread inside the poll, in start order.
//
//   HttpChannel channel("Downloads");
//   channel.Send(Web::WebRequest::Get(url), [](const HttpRequestPtr& r) { use(r->webRequest->text()); },
//                [](const HttpError& e) { report(e.Message); }, {});
//
// Completion is noticed at the next poll, so nothing completes while game time stands still.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "net/IHttpChannel.h"

namespace Tamsel::Common {
class TimerV2;
}

namespace Tamsel {

class HttpChannel : public IHttpChannel {
public:
    using ErrorHandler = HttpRequest::ErrorHandler;
    using RspHandler = HttpRequest::RspHandler;

    // Needs a current engine: the poll timer runs on CoroutineHelper's per-frame list.
    explicit HttpChannel(std::string tag);
    // Stops the poll and aborts what is still running, without calling any handler.
    ~HttpChannel() override;
    HttpChannel(const HttpChannel&) = delete;
    HttpChannel& operator=(const HttpChannel&) = delete;

    const std::string TAG;
    int MaxRequestCount = 10;
    bool IsClosed() const { return isClosed_; }

    // For good: every waiting request, then every running one from the last started back,
    // gets HttpError("链接Close", 0); running ones are aborted. Later sends are ignored.
    void Close() override;
    // Queues the request and starts what fits. None, or a closed channel: nothing happens.
    // A request without a web request is refused with an argument error.
    void Send(HttpRequestPtr req) override;
    void Send(std::shared_ptr<Web::WebRequest> webRequest, RspHandler rspHandler, ErrorHandler errorHandler,
              std::any customData);
    // One finished request: the response handler on success, else an error line and the
    // error handler with the web request's error text and code 0.
    void Receive(const HttpRequestPtr& rsp) override;
    // Frees the request's web request.
    void Dispose(const HttpRequestPtr& rsp) override;
    // The poll: UpdateReqList, then SendNextReqs.
    virtual void Update();
    // Takes each finished request out of the in-flight list, then Receive, then Dispose. A
    // handler that throws is logged as an engine exception; its request is still disposed
    // and the walk goes on.
    virtual void UpdateReqList();
    // Starts waiting requests in queue order while fewer than MaxRequestCount run.
    virtual void SendNextReqs();

    // The requests in flight in start order, and those waiting in queue order.
    const std::vector<HttpRequestPtr>& InFlight() const { return reqList; }
    const std::deque<HttpRequestPtr>& Waiting() const { return wait2SendList; }

protected:
    // Runs one handler step behind the engine's exception boundary (where there is an engine).
    void Guarded(const char* step, const std::function<void()>& fn);

    std::vector<HttpRequestPtr> reqList;
    std::deque<HttpRequestPtr> wait2SendList;
    std::shared_ptr<Common::TimerV2> sendReceiveTimer;

private:
    static void FreeWebRequest(HttpRequest& request);
    bool isClosed_ = false;
};

}  // namespace Tamsel
