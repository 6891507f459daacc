// A content server for tests: HTTPS (or plain HTTP) on 127.0.0.1 at an ephemeral port,
// serving the files of one folder, with room for handlers of a test's own. It stops when
// it goes out of scope.
#pragma once

#include <httplib.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "tests/support/TestTls.h"

namespace Tamsel::Testing {

// Answers `route` with a chunked body of 'x' that goes on until `limit` bytes are sent or the
// client goes away; `sent` counts what was sent. A server that floods its client.
inline void ServeEndlessBody(httplib::Server& server, const std::string& route,
                             std::shared_ptr<std::atomic<int64_t>> sent, int64_t limit = int64_t{256} << 20) {
    server.Get(route, [sent, limit](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/octet-stream", [sent, limit](size_t, httplib::DataSink& sink) {
            static const std::string chunk(65536, 'x');
            if (*sent >= limit) {
                sink.done();
                return true;
            }
            if (!sink.write(chunk.data(), chunk.size())) return false;
            *sent += static_cast<int64_t>(chunk.size());
            return true;
        });
    });
}

class LoopbackServer {
public:
    // HTTPS with a fresh certificate written to `tlsFolder`; empty folder: plain HTTP.
    explicit LoopbackServer(const std::string& tlsFolder = "");
    // HTTPS with a certificate made before (another server's), so one CA file trusts both.
    explicit LoopbackServer(const TestCertificate& certificate);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& server() { return *server_; }
    // Serves the files of `folder` under "/" (call before Start).
    void ServeFolder(const std::string& folder);
    void Start();

    int port() const { return port_; }
    std::string url(const std::string& path) const;
    const TestCertificate& certificate() const { return certificate_; }
    int requestCount() const { return requests_.load(); }

private:
    void Configure();

    TestCertificate certificate_;
    bool tls_ = false;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<int> requests_{0};
};

}  // namespace Tamsel::Testing
