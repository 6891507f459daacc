/*
 * Carries web requests from Start to Finish on the thread that calls Pump. Start configures a curl
 * handle and puts the request in running_, while a file request is read at once and its outcome
 * queued in files_. Pump delivers file outcomes first, advances curl, completes ended transfers
 * and then fails stalled ones. The curl callbacks write into the request through a raw pointer, so
 * running_ must own it until Stop has detached the handle. Stop comes before Finish, so a
 * completion callback finds the client's lists consistent.
 */
#include "platform/web/WebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/web/WebRequest.h"

namespace Tamsel::Web {
namespace {

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// The file a file:// URL names: the rest after the scheme, with a "localhost" host dropped.
std::string FileUrlPath(const std::string& url) {
    std::string path = url.substr(7);
    // Nine characters go and the slash stays: "localhost/data/a" becomes "/data/a".
    if (path.starts_with("localhost/")) path.erase(0, 9);
    return path;
}

// Whether `path` lies inside `root` once both are resolved (links, "." and "..").
bool InsideFolder(const std::filesystem::path& path, const std::filesystem::path& root) {
    std::error_code ec;
    const auto full = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    if (ec) return false;
    const auto base = std::filesystem::weakly_canonical(std::filesystem::absolute(root, ec), ec);
    if (ec) return false;
    const auto relative = full.lexically_relative(base);
    // With root /data, /data/a/../b gives "b" and passes, /etc/x gives "../etc/x" and fails, and
    // the root itself gives "." and fails.
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

}  // namespace

size_t WebClient::OnBody(char* data, size_t size, size_t count, void* user) {
    auto* request = static_cast<WebRequest*>(user);
    const size_t bytes = size * count;
    // The test comes before the append, so the body never exceeds the cap: with 8 bytes held and a
    // cap of 10, a chunk of 3 is refused whole.
    if (static_cast<uint64_t>(request->body_.size()) + bytes > static_cast<uint64_t>(request->bodyCap_)) {
        request->tooLarge_ = true;
        return 0;  // anything but `bytes` stops the transfer
    }
    request->body_.append(data, bytes);
    request->lastActivity_ = std::chrono::steady_clock::now();
    return bytes;
}

int WebClient::OnProgress(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t sent) {
    auto* request = static_cast<WebRequest*>(user);
    // curl reports 0 while the length is unknown, which leaves expectedBytes_ at its earlier
    // value.
    if (total > 0) request->expectedBytes_ = static_cast<int64_t>(total);
    if (total > request->bodyCap_) {
        request->tooLarge_ = true;
        return 1;  // an announced length above the cap stops the transfer before the body
    }
    // Sent bytes count too, so a long upload with no answer yet is not taken for a stall. An
    // unchanged sum leaves the activity time alone, since curl also calls this when nothing moves.
    const int64_t moved = static_cast<int64_t>(received) + static_cast<int64_t>(sent);
    if (moved != request->bytesMoved_) {
        request->bytesMoved_ = moved;
        request->lastActivity_ = std::chrono::steady_clock::now();
    }
    return 0;
}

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
    if (StartsWithNoCase(request->url_, "file://")) {
        StartFile(request);
        return;
    }
    CURL* easy = curl_easy_init();
    // This failure finishes the request inside Send, so its completion callback runs before Send
    // returns.
    if (!easy) {
        request->Finish(WebResult::ConnectionError, 0, "Cannot create a transfer");
        return;
    }
    request->easy_ = easy;
    curl_easy_setopt(easy, CURLOPT_URL, request->url_.c_str());
    // Pump gets the request back from the handle through this pointer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->errorBuffer_);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, request.get());
    // Keeps curl from using signals for time-outs, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Only the web's own schemes, also across redirects: a URL from outside cannot read files.
    // A redirect keeps https once a request has it: no downgrade to plain http.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR,
                     StartsWithNoCase(request->url_, "https:") ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string& ca = request->caFile_.empty() ? caFile_ : request->caFile_;
    if (!ca.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, ca.c_str());
    const double timeout = request->timeoutSeconds_ > 0 ? request->timeoutSeconds_ : limits_.defaultTimeoutSeconds;
    // The lower bound keeps a tiny time-out at 1 ms, because curl reads 0 as no time-out at all.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(std::clamp(timeout, 0.001, WebRequest::kNoTimeout) * 1000));
    // The stall time-out is watched by Pump, from the last time bytes moved.
    request->bytesMoved_ = 0;
    request->lastActivity_ = std::chrono::steady_clock::now();
    // The cap is fixed here, so a later SetLimits does not touch a running transfer. A negative
    // client limit becomes 0, which refuses any non-empty body.
    request->bodyCap_ =
        request->maxResponseBytes_ > 0 ? request->maxResponseBytes_ : std::max<int64_t>(limits_.maxResponseBytes, 0);
    request->tooLarge_ = false;
    if (request->method_ == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // curl does not copy the body, so requestBody_ must stay unchanged until Stop. The
        // explicit size lets it contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request->requestBody_.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request->requestBody_.size()));
    }
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request->headers_) headers = curl_slist_append(headers, (name + ": " + value).c_str());
    if (headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    // curl uses this list during the transfer without taking ownership; Stop frees it after the
    // handle.
    request->headerList_ = headers;

    curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
    running_.push_back(request);
    hook_.Ensure();
}

void WebClient::StartFile(const std::shared_ptr<WebRequest>& request) {
    const std::filesystem::path path = FileUrlPath(request->url_);
    const int64_t cap =
        request->maxResponseBytes_ > 0 ? request->maxResponseBytes_ : std::max<int64_t>(limits_.maxResponseBytes, 0);
    // The outcome is only queued, so the callback of a file request never runs inside Send.
    FileResult file{request, WebResult::Success, {}};
    // A failed file_size becomes -1 after the cast and would pass the cap test, so the error code
    // is tested after it.
    std::error_code ec;
    if (request->method_ != "GET") {
        file = {request, WebResult::ConnectionError, "file:// takes GET requests only"};
    } else if (fileRoot_.empty() || !InsideFolder(path, fileRoot_)) {
        file = {request, WebResult::ConnectionError,
                "file:// reads only inside the packaged data folder: " + path.string()};
    } else if (!std::filesystem::is_regular_file(path, ec)) {
        file = {request, WebResult::ConnectionError, "Cannot open file " + path.string()};
    } else if (static_cast<int64_t>(std::filesystem::file_size(path, ec)) > cap || ec) {
        file = {request, WebResult::ConnectionError, "Response larger than " + std::to_string(cap) + " bytes"};
    } else {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        if (!in || in.bad()) {
            file = {request, WebResult::ConnectionError, "Cannot read file " + path.string()};
        } else {
            request->body_ = bytes.str();
            request->expectedBytes_ = static_cast<int64_t>(request->body_.size());
        }
    }
    files_.push_back(std::move(file));
    hook_.Ensure();
}

void WebClient::FinishFiles() {
    // Requests started by a callback land in the emptied files_ and wait for the next Pump.
    auto files = std::move(files_);  // a completion callback may start more requests
    files_.clear();
    for (auto& file : files) {
        if (file.request->isDone()) continue;  // aborted meanwhile
        file.request->Finish(file.result, 0, std::move(file.error));
    }
}

void WebClient::Stop(WebRequest& request) {
    // A request waits in files_ or runs in running_; clearing both lets Stop serve either kind,
    // and a repeated call does no harm.
    std::erase_if(files_, [&](const FileResult& file) { return file.request.get() == &request; });
    if (request.easy_) {
        // The handle must leave the multi handle before it is cleaned up.
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(request.easy_));
        curl_easy_cleanup(static_cast<CURL*>(request.easy_));
        request.easy_ = nullptr;
    }
    curl_slist_free_all(static_cast<curl_slist*>(request.headerList_));
    request.headerList_ = nullptr;
    std::erase_if(running_, [&](const auto& r) { return r.get() == &request; });
}

void WebClient::Pump() {
    // File outcomes come before the running_ test, or they would wait for ever when no transfer is
    // running.
    if (!files_.empty()) FinishFiles();
    if (running_.empty()) return;
    hook_.Ensure();
    auto* multi = static_cast<CURLM*>(multi_);
    int stillRunning = 0;
    curl_multi_perform(multi, &stillRunning);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        // The result is copied now because the message does not survive removal of its handle in
        // Stop.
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
        // Tested first, since a callback that stops the transfer also makes curl report an error,
        // whose text would hide the real reason.
        if (request->tooLarge_) {
            result = WebResult::ConnectionError;
            error = "Response larger than " + std::to_string(request->bodyCap_) + " bytes";
        } else if (code != CURLE_OK) {
            result = WebResult::ConnectionError;
            error = request->errorBuffer_[0] ? request->errorBuffer_ : curl_easy_strerror(code);
        } else if (status >= 400) {
            // The transfer itself worked, so the status and any body received stay readable on the
            // request.
            result = WebResult::ProtocolError;
            error = "HTTP/1.1 " + std::to_string(status) + " error";
        }
        Stop(*request);
        request->Finish(result, status, std::move(error));
    }
    FailStalled();
}

void WebClient::FailStalled() {
    const auto stall = std::chrono::duration<double>(std::max(limits_.stallTimeoutSeconds, 0.001));
    const auto now = std::chrono::steady_clock::now();
    auto running = running_;  // a completion callback may start or stop requests
    for (auto& request : running) {
        // An empty handle means that an earlier callback in this loop stopped the request, which
        // the copied list still holds.
        if (!request->easy_ || now - request->lastActivity_ < stall) continue;
        long status = 0;
        // Read before Stop frees the handle; it is 0 if no response has arrived.
        curl_easy_getinfo(static_cast<CURL*>(request->easy_), CURLINFO_RESPONSE_CODE, &status);
        Stop(*request);
        std::ostringstream error;
        error << "No bytes moved for " << limits_.stallTimeoutSeconds << " seconds: the transfer stalled";
        request->Finish(WebResult::ConnectionError, status, error.str());
    }
}

void WebClient::AbortAll() {
    // Abort erases from running_ through Stop, so the loop needs its own copy; the same holds for
    // files_ below.
    auto running = running_;
    for (auto& request : running) request->Abort();
    auto files = files_;
    for (auto& file : files) file.request->Abort();
}

}  // namespace Tamsel::Web
