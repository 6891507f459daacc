// A debugging peer for the debug socket tests: listens on 127.0.0.1 at an ephemeral port,
// takes one client, collects the lines it sends and sends it bytes on request. Its own
// thread accepts and reads; everything else is called from the test's thread.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Tamsel::Testing {

class LinePeer {
public:
    // `reads`: whether the peer reads what the client sends (a peer that never reads lets
    // the client's send buffers fill up).
    explicit LinePeer(bool reads = true) : reads_(reads) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(listener_, 4) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            throw std::runtime_error("LinePeer: cannot listen on loopback");
        }
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~LinePeer() {
        ::shutdown(listener_, SHUT_RDWR);
        Disconnect();
        thread_.join();
        ::close(listener_);
        if (client_ >= 0) ::close(client_);
    }

    int port() const { return port_; }

    // Waits (at most 10 s) for a client; true once one is there.
    bool WaitForClient() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [this] { return client_ >= 0; });
    }
    // Sends raw bytes to the client.
    void SendRaw(const std::string& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(client_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) throw std::runtime_error("LinePeer: send failed");
            sent += static_cast<size_t>(n);
        }
    }
    // Ends the stream to the client (the client sees the end of its input).
    void Disconnect() {
        std::lock_guard lock(mutex_);
        if (client_ >= 0) ::shutdown(client_, SHUT_RDWR);
    }

    // Waits (at most 10 s) until `count` lines have come; returns those there are.
    std::vector<std::string> WaitForLines(size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(10), [&] { return lines_.size() >= count; });
        return lines_;
    }
    // Waits (at most 10 s) until the client has closed its end.
    bool WaitForClientEnd() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [this] { return clientEnded_; });
    }

private:
    void Run() {
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) return;
        {
            std::lock_guard lock(mutex_);
            client_ = client;
        }
        changed_.notify_all();
        if (!reads_) return;
        std::string pending;
        char chunk[4096];
        for (;;) {
            const ssize_t got = ::recv(client, chunk, sizeof(chunk), 0);
            if (got <= 0) break;
            pending.append(chunk, static_cast<size_t>(got));
            std::lock_guard lock(mutex_);
            for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
                lines_.push_back(pending.substr(0, end));
            }
            changed_.notify_all();
        }
        std::lock_guard lock(mutex_);
        clientEnded_ = true;
        changed_.notify_all();
    }

    bool reads_;
    int listener_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    int client_ = -1;
    bool clientEnded_ = false;
    std::vector<std::string> lines_;
    std::thread thread_;
};

}  // namespace Tamsel::Testing
