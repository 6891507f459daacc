/*
 * Holds a request's settings and outcome, while WebClient does the transfer. A factory creates it,
 * Send passes it on once, and either Finish or Abort sets its final result.
 */
#include "platform/web/WebRequest.h"

#include "platform/web/WebClient.h"

namespace Tamsel::Web {

const char* WebResultName(WebResult result) {
    switch (result) {
        case WebResult::InProgress: return "InProgress";
        case WebResult::Success: return "Success";
        case WebResult::ConnectionError: return "ConnectionError";
        case WebResult::ProtocolError: return "ProtocolError";
        case WebResult::Aborted: return "Aborted";
    }
    return "Unknown";
}

WebRequest::WebRequest(std::string method, std::string url) : method_(std::move(method)), url_(std::move(url)) {}

WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    // The constructor is private, so make_shared cannot reach it.
    return std::shared_ptr<WebRequest>(new WebRequest("GET", std::move(url)));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType) {
    auto request = std::shared_ptr<WebRequest>(new WebRequest("POST", std::move(url)));
    request->requestBody_ = std::move(body);
    if (!contentType.empty()) request->SetRequestHeader("Content-Type", contentType);
    return request;
}

// A repeated name replaces the earlier value, but names that differ in letter case are separate
// entries.
void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) { headers_[name] = value; }

void WebRequest::Send() {
    if (sent_) return;
    // Set before Start, which may finish the request and run its callback at once.
    sent_ = true;
    WebClient::Instance().Start(shared_from_this());
}

void WebRequest::Abort() {
    if (!sent_ || isDone()) return;
    WebClient::Instance().Stop(*this);
    result_ = WebResult::Aborted;
    error_ = "Request aborted";
}

float WebRequest::downloadProgress() const {
    if (isDone()) return result_ == WebResult::Success ? 1.0f : 0.0f;
    // Covers an unknown length and avoids dividing by zero; 50 of 200 bytes gives 0.25.
    if (expectedBytes_ <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(body_.size()) / static_cast<double>(expectedBytes_));
}

void WebRequest::Finish(WebResult result, long responseCode, std::string error) {
    result_ = result;
    responseCode_ = responseCode;
    error_ = std::move(error);
    // The result is stored first, so the callback sees a finished request.
    if (auto callback = std::move(completed_)) callback(*this);
}

}  // namespace Tamsel::Web
