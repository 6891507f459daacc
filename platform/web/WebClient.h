// The process-wide transfer engine behind WebRequest: libcurl's multi interface, moved on
// once per frame from the main loop (an early-frame hook on the current engine). Peer and
// host checking of TLS are always on; tests point the client at their own CA file. A redirect
// never leaves https for http, and never leads to file://. Every request has a total and a
// stall time-out and a cap on its body (WebLimits.h).
//
// A GET of a file:// URL reads a file of the app's packaged data folder (SetFileRoot) and
// completes on the next frame; any other file is refused, and so is every file:// URL while
// no folder is set. The URL's path is taken as written (no %-escapes), absolute or relative
// to the working folder; it must lie inside the folder once links are resolved.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/web/MainLoopHook.h"
#include "platform/web/WebLimits.h"

namespace Tamsel::Web {

class WebRequest;
enum class WebResult;

class WebClient {
public:
    static WebClient& Instance();
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // The CA bundle used to check servers; empty uses the system's store.
    void SetCaFile(std::string path) { caFile_ = std::move(path); }
    const std::string& caFile() const { return caFile_; }
    // The packaged data folder, the one folder file:// requests may read; empty: none.
    void SetFileRoot(std::string folder) { fileRoot_ = std::move(folder); }
    const std::string& fileRoot() const { return fileRoot_; }
    // Time-outs and the body cap of requests started from now on (WebLimits.h).
    void SetLimits(const WebLimits& limits) { limits_ = limits; }
    const WebLimits& limits() const { return limits_; }

    // Moves every running transfer on and completes those that ended. Called each frame by
    // the main-loop hook; code without an engine may call it itself.
    void Pump();
    size_t runningCount() const { return running_.size(); }
    // Aborts every running request (tests, between cases).
    void AbortAll();

private:
    friend class WebRequest;
    WebClient();
    void Start(const std::shared_ptr<WebRequest>& request);
    // Reads a file:// request's file now and completes it on the next Pump.
    void StartFile(const std::shared_ptr<WebRequest>& request);
    void FinishFiles();
    void Stop(WebRequest& request);
    void FailStalled();
    static size_t OnBody(char* data, size_t size, size_t count, void* user);
    static int OnProgress(void* user, int64_t total, int64_t received, int64_t, int64_t sent);

    void* multi_ = nullptr;
    std::string caFile_;
    std::string fileRoot_;
    WebLimits limits_;
    std::vector<std::shared_ptr<WebRequest>> running_;
    // file:// requests read and waiting for the next Pump, with their outcome.
    struct FileResult {
        std::shared_ptr<WebRequest> request;
        WebResult result;
        std::string error;
    };
    std::vector<FileResult> files_;
    MainLoopHook hook_;
};

}  // namespace Tamsel::Web
