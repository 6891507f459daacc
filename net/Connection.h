// The base of the development connections in Tamsel::NetConnectionForDebug: two events and
// three overridable operations that do nothing here. Its flags are read and written from
// several threads, with full memory ordering.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace Tamsel::NetConnectionForDebug {

// An event that any thread may raise: handlers are added and removed under a lock and run
// outside it, on the raising thread, in the order they were added.
class ConnectionEvent {
public:
    using Handler = std::function<void()>;

    // Returns an id for Remove.
    int Add(Handler handler);
    void Remove(int id);
    void Raise() const;

private:
    mutable std::mutex lock_;
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 1;
};

class Connection {
public:
    virtual ~Connection() = default;

    ConnectionEvent OnConnected;
    ConnectionEvent OnDisconnected;

    virtual void Update() {}
    virtual void SendData(const std::vector<uint8_t>& bytes, int offset, int len) {}
    virtual void Close() {}

protected:
    std::atomic<bool> _closed{false};
    std::atomic<int> _id{-1};
};

}  // namespace Tamsel::NetConnectionForDebug
