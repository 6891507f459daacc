// One asynchronous HTTP(S) request. Send() hands it to the WebClient, which moves it on
// every frame; a routine can wait for it (it is a yield instruction) or the caller can poll
// isDone() or set a completion callback.
//
//   auto request = WebRequest::Get("https://127.0.0.1:8443/catalog.json");
//   request->set_timeout(30);
//   request->SetCompleted([](WebRequest& r) { if (r.result() == WebResult::Success) use(r.text()); });
//   request->Send();
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Routine.h"

namespace Tamsel::Web {

enum class WebResult { InProgress, Success, ConnectionError, ProtocolError, Aborted };

const char* WebResultName(WebResult result);

class WebRequest : public Engine::IYieldInstruction, public std::enable_shared_from_this<WebRequest> {
public:
    static std::shared_ptr<WebRequest> Get(std::string url);
    static std::shared_ptr<WebRequest> Post(std::string url, std::string body, std::string contentType);
    ~WebRequest() override;

    const std::string& url() const { return url_; }
    const std::string& method() const { return method_; }
    void SetRequestHeader(const std::string& name, const std::string& value);
    // Total time-out of the whole transfer in seconds; 0 (or less): the client's default
    // (WebLimits::defaultTimeoutSeconds). Every request also fails when it stalls.
    void set_timeout(double seconds) { timeoutSeconds_ = seconds; }
    // The longest total time-out (about 31 years): in effect none. Only the stall time-out
    // then ends a transfer that stops moving.
    static constexpr double kNoTimeout = 1e9;
    // Largest response body this request accepts, in bytes; 0 (the default): the client's
    // default (WebLimits::maxResponseBytes). A body that is announced or grows beyond it ends
    // the request as a ConnectionError, "Response larger than N bytes", as soon as it passes.
    void set_maxResponseBytes(int64_t bytes) { maxResponseBytes_ = bytes; }
    // A CA bundle for this request only; empty uses the client's (see WebClient::SetCaFile).
    void set_caFile(std::string path) { caFile_ = std::move(path); }
    // Called once, on the main loop, when the request has ended (not after Abort).
    void SetCompleted(std::function<void(WebRequest&)> callback) { completed_ = std::move(callback); }

    // Starts the transfer; it runs on during the following frames. A request is sent once.
    void Send();
    // Stops a running request; it ends as Aborted without calling the completion callback.
    void Abort();

    bool isDone() const { return result_ != WebResult::InProgress; }
    bool keepWaiting() const override { return sent_ && !isDone(); }
    WebResult result() const { return result_; }
    // The HTTP status (0 when no response arrived).
    long responseCode() const { return responseCode_; }
    // Empty on success; otherwise what went wrong, readable.
    const std::string& error() const { return error_; }
    const std::string& text() const { return body_; }
    int64_t downloadedBytes() const { return static_cast<int64_t>(body_.size()); }
    // Fraction of the body received, when the server announced its length; else 0 until done.
    float downloadProgress() const;

private:
    friend class WebClient;
    WebRequest(std::string method, std::string url);
    void Finish(WebResult result, long responseCode, std::string error);

    std::string method_;
    std::string url_;
    std::string requestBody_;
    std::map<std::string, std::string> headers_;
    double timeoutSeconds_ = 0;
    int64_t maxResponseBytes_ = 0;  // this request's own cap; 0: the client's
    int64_t bodyCap_ = 0;           // the cap in force while the transfer runs
    int64_t bytesMoved_ = 0;        // received and sent so far, for the stall time-out
    std::chrono::steady_clock::time_point lastActivity_;
    std::string caFile_;
    std::function<void(WebRequest&)> completed_;

    bool sent_ = false;
    WebResult result_ = WebResult::InProgress;
    long responseCode_ = 0;
    std::string error_;
    std::string body_;
    int64_t expectedBytes_ = -1;
    bool tooLarge_ = false;   // the body passed its cap; the transfer was stopped
    void* easy_ = nullptr;    // the transfer while it runs
    void* headerList_ = nullptr;
    char errorBuffer_[256] = {};
};

}  // namespace Tamsel::Web
