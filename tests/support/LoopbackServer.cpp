#include "tests/support/LoopbackServer.h"

#include <chrono>
#include <stdexcept>

namespace Tamsel::Testing {

LoopbackServer::LoopbackServer(const std::string& tlsFolder) : tls_(!tlsFolder.empty()) {
    if (tls_) {
        certificate_ = MakeTestCertificate(tlsFolder);
        server_ = std::make_unique<httplib::SSLServer>(certificate_.certFile.c_str(), certificate_.keyFile.c_str());
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    Configure();
}

LoopbackServer::LoopbackServer(const TestCertificate& certificate) : certificate_(certificate), tls_(true) {
    server_ = std::make_unique<httplib::SSLServer>(certificate_.certFile.c_str(), certificate_.keyFile.c_str());
    Configure();
}

void LoopbackServer::Configure() {
    // SSLServer does not throw on a certificate or key it cannot load; is_valid() reports it.
    if (!server_->is_valid()) throw std::runtime_error("test server could not be set up");
    // Short waits on idle connections, so that stopping the server takes no seconds.
    server_->set_keep_alive_max_count(1);
    // Zero seconds plus 300000 microseconds, so 0.3 s.
    server_->set_read_timeout(0, 300000);
    server_->set_logger([this](const httplib::Request&, const httplib::Response&) { ++requests_; });
}

LoopbackServer::~LoopbackServer() {
    // Stop comes before join, since the thread ends only when listening does. Without a Start
    // there is no thread to join.
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

void LoopbackServer::ServeFolder(const std::string& folder) { server_->set_mount_point("/", folder); }

void LoopbackServer::Start() {
    // Binding on the calling thread sets port_ before the listener starts.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("test server could not bind 127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Polls for at most about a second, 200 times 5 ms.
    for (int i = 0; i < 200 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

std::string LoopbackServer::url(const std::string& path) const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace Tamsel::Testing
