#include "platform/web/WebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <string>

#include "platform/web/WebRequest.h"

namespace Tamsel::Web {
WebClient& WebClient::Instance() {
    static WebClient client;
    return client;
}

WebClient::WebClient() : hook_([this] { Pump(); }) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
}

WebClient::~WebClient() {
    AbortAll();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
    curl_global_cleanup();
}

void WebClient::Start(const std::shared_ptr<WebRequest>& request) {
    CURL* easy = curl_easy_init();
    if (!easy) {
        request->Finish(WebResult::ConnectionError, 0, "Cannot create a transfer");
        return;
    }
    request->easy_ = easy;
    curl_easy_setopt(easy, CURLOPT_URL, request->url_.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->errorBuffer_);
    // The callbacks are written here, where the request's members are within reach.
    using BodyFn = size_t (*)(char*, size_t, size_t, void*);
    using ProgressFn = int (*)(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    const BodyFn onBody = [](char* data, size_t size, size_t count, void* user) -> size_t {
        auto* r = static_cast<WebRequest*>(user);
        const size_t bytes = size * count;
        if (r->maxResponseBytes_ > 0 && static_cast<int64_t>(r->body_.size() + bytes) > r->maxResponseBytes_) {
            r->tooLarge_ = true;
            return 0;  // stops the transfer
        }
        r->body_.append(data, bytes);
        return bytes;
    };
    const ProgressFn onProgress = [](void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) -> int {
        auto* r = static_cast<WebRequest*>(user);
        if (total > 0) r->expectedBytes_ = static_cast<int64_t>(total);
        if (r->maxResponseBytes_ > 0 && total > r->maxResponseBytes_) {
            r->tooLarge_ = true;
            return 1;  // an announced length above the cap stops the transfer before the body
        }
        return 0;
    };
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, request.get());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Only the web's own schemes, also across redirects: a URL from outside cannot read files.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string& ca = request->caFile_.empty() ? caFile_ : request->caFile_;
    if (!ca.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, ca.c_str());
    if (request->timeoutSeconds_ > 0) {
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request->timeoutSeconds_ * 1000));
    }
    if (request->method_ == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request->requestBody_.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request->requestBody_.size()));
    }
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request->headers_) headers = curl_slist_append(headers, (name + ": " + value).c_str());
    if (headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    request->headerList_ = headers;

    curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
    running_.push_back(request);
    hook_.Ensure();
}

void WebClient::Stop(WebRequest& request) {
    if (request.easy_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(request.easy_));
        curl_easy_cleanup(static_cast<CURL*>(request.easy_));
        request.easy_ = nullptr;
    }
    curl_slist_free_all(static_cast<curl_slist*>(request.headerList_));
    request.headerList_ = nullptr;
    std::erase_if(running_, [&](const auto& r) { return r.get() == &request; });
}

void WebClient::Pump() {
    if (running_.empty()) return;
    hook_.Ensure();
    auto* multi = static_cast<CURLM*>(multi_);
    int stillRunning = 0;
    curl_multi_perform(multi, &stillRunning);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;
        WebRequest* raw = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &raw);
        auto it = std::find_if(running_.begin(), running_.end(), [&](const auto& r) { return r.get() == raw; });
        if (it == running_.end()) continue;
        auto request = *it;  // keeps it alive through its callback
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        std::string error;
        WebResult result = WebResult::Success;
        if (request->tooLarge_) {
            result = WebResult::ConnectionError;
            error = "Response larger than " + std::to_string(request->maxResponseBytes_) + " bytes";
        } else if (code != CURLE_OK) {
            result = WebResult::ConnectionError;
            error = request->errorBuffer_[0] ? request->errorBuffer_ : curl_easy_strerror(code);
        } else if (status >= 400) {
            result = WebResult::ProtocolError;
            error = "HTTP/1.1 " + std::to_string(status) + " error";
        }
        Stop(*request);
        request->Finish(result, status, std::move(error));
    }
}

void WebClient::AbortAll() {
    auto running = running_;
    for (auto& request : running) request->Abort();
}

}  // namespace Tamsel::Web
