// A TCP client for development: it connects to a debugging peer at a literal IPv4 address and
// port, sends it calls as JSON lines and collects the calls and results the peer sends back.
// It has two threads of its own: the read thread (which also connects) and the write thread,
// which sends what Send queued every 50 ms. Its lines go to the engine console only. Nothing in
// the module makes one.
//
//   SocketForDebug client(1, "127.0.0.1", 9000);
//   client.OnConnected.Add([] { ... });   // runs on the client's read thread
//   SocketDebugCall call;
//   call.id = std::to_string(client.NextSendId());
//   call.method = "Ping";
//   client.Send(std::make_shared<SocketDebugCall>(call));
//   ... client.TakeResponses() ...
//   client.Close();                       // bounded: shuts the socket down, joins both threads
//
// OnConnected and OnDisconnected run on the read thread. The connect starts in the
// constructor, so a handler added afterwards may come too late for a quick OnConnected (or a
// quick failure's OnDisconnected); IsConnected and IsClosed tell for certain. Close may be called from any thread,
// also from those handlers (it then joins the other thread, never its own); the destructor
// closes too, and must not run on one of the client's own threads.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/Connection.h"
#include "net/SocketDebugStruct.h"

namespace Tamsel::NetConnectionForDebug {

class SocketForDebug : public Connection {
public:
    // The longest received line kept (1 MiB by default); a longer one is handled as an
    // unreadable line is: one "SocketReader Exception:" line, and it is dropped. A client reads
    // the setting when it connects.
    static constexpr size_t kDefaultMaxLineBytes = size_t{1} << 20;
    static void SetMaxLineBytes(size_t bytes) { maxLineBytes_.store(bytes == 0 ? kDefaultMaxLineBytes : bytes); }
    static size_t MaxLineBytes() { return maxLineBytes_.load(); }

    // Starts connecting. An address that is not a literal IPv4 address, or a port outside
    // 0-65535, is an error line on the console and nothing else happens.
    SocketForDebug(int id, std::string svrAddr, int svrPort);
    ~SocketForDebug() override;
    SocketForDebug(const SocketForDebug&) = delete;
    SocketForDebug& operator=(const SocketForDebug&) = delete;

    // 1 for the first call, then one more each time.
    int NextSendId();
    // Queues the call for the write thread and returns its id; none: "" and nothing queued.
    std::string Send(const std::shared_ptr<SocketDebugCall>& call);
    void Update() override {}
    // For good: a closed client is not reopened. Returns once both threads have ended (but
    // the calling one, when it is one of them).
    void Close() override;
    int GetId() const { return _id.load(); }
    bool IsClosed() const { return _closed.load(); }
    // Set once the connect has succeeded, just before OnConnected; stays set after Close.
    bool IsConnected() const { return connected_.load(); }
    // "OnConnected!", then OnConnected.
    void OnConnect();
    // "OnDisconnected!", then OnDisconnected, then Close.
    void OnDisconnect();

    // The calls and the results the peer sent, in arrival order, taken out (nothing in the
    // module reads them; tools and tests do).
    std::vector<SocketDebugCall> TakeEvents();
    std::vector<SocketDebugResult> TakeResponses();

    class SocketReader;
    class SocketWriter;

private:
    void ReadThread(uint32_t address);
    bool Connect(uint32_t address);
    void StartWriter();
    void ReadLoop();
    void WriteThread();
    void HandleLine(const std::string& line);
    // A worker thread is done with the socket; the last one frees it once the client is closed.
    void WorkerExited();
    void FreeSocketLocked();
    void JoinOtherThreads();

    static inline std::atomic<size_t> maxLineBytes_{kDefaultMaxLineBytes};

    std::atomic<int> _socket{-1};
    std::atomic<bool> connected_{false};
    std::string _svrAddr;
    int _svrPort = 0;
    std::unique_ptr<SocketReader> socketReader;
    std::unique_ptr<SocketWriter> socketWriter;
    std::mutex sendLocker;
    std::condition_variable sendWake;  // wakes the write thread's wait on close
    std::atomic<int> sendId{0};
    std::deque<SocketDebugCall> sendList;
    std::mutex responseLocker;
    std::deque<SocketDebugResult> responseList;
    std::mutex eventLocker;
    std::deque<SocketDebugCall> eventList;
    // The two threads and the reader and writer objects; held only while they are made,
    // marked closed or taken for joining.
    std::mutex threadLocker;
    std::thread readThread;
    std::thread writeThread;
    // The socket's lifetime: shut down and freed under it, never while a worker is in a call.
    std::mutex socketLocker;
    int liveWorkers = 0;
};

}  // namespace Tamsel::NetConnectionForDebug
