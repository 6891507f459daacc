/*
 * Runs one TCP connection with two worker threads. The constructor makes the socket and starts the
 * read thread, which connects, starts the write thread and then turns received lines into queued
 * calls and results; Send only queues, and the write thread sends the queue as JSON lines. Each
 * queue has its own lock, threadLocker guards the thread handles with the reader and writer, and
 * socketLocker guards the socket's lifetime with liveWorkers. Close raises _closed, shuts the
 * socket down to wake a blocked read and joins; the descriptor is closed only once liveWorkers is
 * zero, so no worker touches a number the system has reused.
 */
#include "net/SocketForDebug.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <system_error>

#include "platform/engine/Console.h"

namespace Tamsel::NetConnectionForDebug {

using Engine::Console;

namespace {

// Send does not wake the write thread, so a queued call can wait about this long before the next
// pass picks it up.
constexpr auto kWritePass = std::chrono::milliseconds(50);
constexpr int kConnectPollMs = 100;  // a close during the connect is seen within this

// The processor the caller runs on at this moment, for the receive log lines; two calls on one
// thread may give different numbers.
std::string ProcessorNumber() { return std::to_string(sched_getcpu()); }

// Reads errno when called, so it must follow the failed system call before anything else can
// overwrite it.
std::system_error SocketError(const char* what) { return std::system_error(errno, std::generic_category(), what); }

}  // namespace

// The line reader of the read thread over the connected socket.
class SocketForDebug::SocketReader {
public:
    enum class Got { Line, End };

    SocketReader(SocketForDebug* owner, int socket, size_t maxLineBytes)
        : owner_(owner), socket_(socket), lines_(maxLineBytes) {}

    // Blocks until a line or the end of the stream. A line over the cap throws (its bytes are
    // skipped); so does a failed read, after which the stream counts as ended.
    Got ReadLine(std::string& line) {
        // Buffered lines are handed out before the socket is read again: one chunk may carry
        // several lines, and one line may need several chunks.
        for (;;) {
            switch (lines_.Take(line)) {
                case DebugLineSplitter::Next::Line: return Got::Line;
                case DebugLineSplitter::Next::TooLong:
                    throw std::length_error("a received line is longer than " + std::to_string(lines_.maxLineBytes()) +
                                            " bytes");
                case DebugLineSplitter::Next::None: break;
            }
            if (ended_) return Got::End;
            char chunk[4096];
            const ssize_t got = ::recv(socket_, chunk, sizeof(chunk), 0);
            if (got > 0) {
                lines_.Feed({chunk, static_cast<size_t>(got)});
                continue;
            }
            if (got < 0 && errno == EINTR) continue;
            // Set before the throw, so ReadLoop can tell a broken stream, which ends its loop,
            // from an overlong line, which does not.
            ended_ = true;
            if (got < 0) throw SocketError("recv");
            // Zero bytes mean the peer has finished sending. Text left without a closing line
            // break still counts as a last line; the next call can then report End.
            if (lines_.TakeRest(line)) return Got::Line;
        }
    }

    bool ended() const { return ended_; }
    bool closed() const { return _closed.load(); }
    void Close() {
        _closed.store(true);
        owner_.store(nullptr);
    }

private:
    std::atomic<SocketForDebug*> owner_;
    int socket_;
    DebugLineSplitter lines_;
    bool ended_ = false;
    std::atomic<bool> _closed{false};
};

// The line writer of the write thread over the connected socket.
class SocketForDebug::SocketWriter {
public:
    SocketWriter(SocketForDebug* owner, int socket) : owner_(owner), socket_(socket) {}

    // Sends the text and a line break, all of it, or throws.
    void WriteLine(const std::string& text) {
        const std::string line = text + "\n";
        size_t sent = 0;
        while (sent < line.size()) {
            // send may take only part of the line, so sent tracks what is gone and the loop offers
            // the rest. MSG_NOSIGNAL turns a broken connection into an EPIPE error here instead of
            // a SIGPIPE, which by default ends the process.
            const ssize_t n = ::send(socket_, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw SocketError("send");
            sent += static_cast<size_t>(n);
        }
    }

    bool closed() const { return _closed.load(); }
    void Close() {
        _closed.store(true);
        owner_.store(nullptr);
    }

private:
    std::atomic<SocketForDebug*> owner_;
    int socket_;
    std::atomic<bool> _closed{false};
};

SocketForDebug::SocketForDebug(int id, std::string svrAddr, int svrPort)
    : _svrAddr(std::move(svrAddr)), _svrPort(svrPort) {
    _id.store(id);
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        Console::LogError(std::string("SocketForDebug: cannot make a socket: ") + SocketError("socket").what());
        return;
    }
    // Small lines go out at once instead of being held back to be joined with later ones.
    const int one = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    _socket.store(socket);
    in_addr address{};
    if (::inet_pton(AF_INET, _svrAddr.c_str(), &address) != 1 || _svrPort < 0 || _svrPort > 65535) {
        Console::LogError("SocketForDebug: not a literal IPv4 address and port: " + _svrAddr + ":" +
                          std::to_string(_svrPort));
        // No worker was started, so liveWorkers is still 0 and Close frees the socket itself.
        return;
    }
    {
        std::lock_guard guard(socketLocker);
        // Counted before the thread exists, since its WorkerExited takes the count down again.
        liveWorkers = 1;
    }
    std::lock_guard guard(threadLocker);  // the thread may look itself up at once
    readThread = std::thread(&SocketForDebug::ReadThread, this, address.s_addr);
}

SocketForDebug::~SocketForDebug() {
    Close();
    std::thread own;
    {
        std::lock_guard guard(threadLocker);
        // Close joins the threads other than the caller's, so a handle still joinable here is the
        // caller's own; destroying it in that state would call std::terminate.
        own = readThread.joinable() ? std::move(readThread) : std::move(writeThread);
    }
    if (own.joinable()) {
        Console::LogError("SocketForDebug: destroyed on its own thread, which is left to end by itself");
        own.detach();
    }
    std::lock_guard guard(socketLocker);
    if (liveWorkers == 0) FreeSocketLocked();
}

int SocketForDebug::NextSendId() { return ++sendId; }

std::string SocketForDebug::Send(const std::shared_ptr<SocketDebugCall>& call) {
    if (!call) return "";
    std::lock_guard guard(sendLocker);
    // The queue holds a copy made now, so the caller may drop its pointer.
    sendList.push_back(*call);
    return call->id;
}

void SocketForDebug::Close() {
    // Raised before threadLocker is taken: StartWriter checks it under that lock, so either its
    // thread already exists and is joined below, or it sees the flag and starts none.
    _closed.store(true);
    {
        std::lock_guard guard(threadLocker);
        if (socketReader) socketReader->Close();
        if (socketWriter) socketWriter->Close();
    }
    {
        // Wakes the read thread (its read returns) and ends a connect under way.
        std::lock_guard guard(socketLocker);
        const int socket = _socket.load();
        if (socket >= 0) ::shutdown(socket, SHUT_RDWR);
        // With workers still running, the last WorkerExited frees the socket instead.
        if (liveWorkers == 0) FreeSocketLocked();
    }
    {
        std::lock_guard guard(sendLocker);  // so the write thread cannot miss the wake-up
    }
    sendWake.notify_all();
    JoinOtherThreads();
}

void SocketForDebug::JoinOtherThreads() {
    // The handles are moved out under the lock but joined without it: the read thread takes
    // threadLocker on its way to starting the writer, and joining while holding it would deadlock.
    // A repeated Close finds nothing joinable and passes through.
    std::thread reader;
    std::thread writer;
    {
        std::lock_guard guard(threadLocker);
        const auto me = std::this_thread::get_id();
        if (readThread.joinable() && readThread.get_id() != me) reader = std::move(readThread);
        if (writeThread.joinable() && writeThread.get_id() != me) writer = std::move(writeThread);
    }
    if (reader.joinable()) reader.join();
    if (writer.joinable()) writer.join();
}

void SocketForDebug::OnConnect() {
    Console::Log("OnConnected!");
    OnConnected.Raise();
}

void SocketForDebug::OnDisconnect() {
    Console::Log("OnDisconnected!");
    OnDisconnected.Raise();
    Close();
}

std::vector<SocketDebugCall> SocketForDebug::TakeEvents() {
    // Copy and clear happen under one lock, so a call arriving meanwhile is kept for the next
    // take.
    std::lock_guard guard(eventLocker);
    std::vector<SocketDebugCall> out(eventList.begin(), eventList.end());
    eventList.clear();
    return out;
}

std::vector<SocketDebugResult> SocketForDebug::TakeResponses() {
    std::lock_guard guard(responseLocker);
    std::vector<SocketDebugResult> out(responseList.begin(), responseList.end());
    responseList.clear();
    return out;
}

void SocketForDebug::ReadThread(uint32_t address) {
    try {
        if (Connect(address)) {
            {
                // Close may run on another thread at this moment and looks at socketReader under
                // the same lock.
                std::lock_guard guard(threadLocker);
                socketReader = std::make_unique<SocketReader>(this, _socket.load(), MaxLineBytes());
            }
            // The writer runs before the handlers are called, so a Send made inside OnConnected
            // can go out while the handler is still busy.
            StartWriter();
            connected_.store(true);
            OnConnect();
            ReadLoop();
        } else if (!_closed.load()) {
            Console::LogError("TcpConnection:Connect svr failed!! _id = " + std::to_string(_id.load()) +
                              ", _svrAddr = " + _svrAddr + ", _svrPort = " + std::to_string(_svrPort));
            OnDisconnect();
        }
    } catch (const std::exception& e) {
        // A handler of OnConnected or OnDisconnected threw: the client does not stay half open.
        Console::LogError(std::string("SocketReader Exception:") + e.what());
        Close();
    }
    // Reached after success, failure and a caught exception alike, so the count taken in the
    // constructor is given back.
    WorkerExited();
}

// Connects in non-blocking mode and waits in slices of kConnectPollMs, looking at _closed between
// them. The old flags are put back at the end because ReadLine relies on recv blocking.
bool SocketForDebug::Connect(uint32_t address) {
    const int socket = _socket.load();
    const int flags = ::fcntl(socket, F_GETFL);
    ::fcntl(socket, F_SETFL, flags | O_NONBLOCK);
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<uint16_t>(_svrPort));
    peer.sin_addr.s_addr = address;
    bool connected = ::connect(socket, reinterpret_cast<const sockaddr*>(&peer), sizeof(peer)) == 0;
    if (!connected && errno == EINPROGRESS) {
        while (!_closed.load()) {
            pollfd wait{socket, POLLOUT, 0};
            const int ready = ::poll(&wait, 1, kConnectPollMs);
            if (ready < 0 && errno == EINTR) continue;
            if (ready < 0) break;
            if (ready == 0) continue;
            int error = 0;
            socklen_t size = sizeof(error);
            // Writable only means the attempt is over; a refused connect reports that too, and
            // SO_ERROR holds the real outcome.
            connected = ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
            break;
        }
    }
    ::fcntl(socket, F_SETFL, flags);
    // A close during the connect counts as no connection, and ReadThread then logs no error for
    // it.
    return connected && !_closed.load();
}

void SocketForDebug::StartWriter() {
    {
        // Counted before the thread starts: otherwise a quick writer could bring the count to zero
        // and free the socket while the read thread still uses it.
        std::lock_guard guard(socketLocker);
        ++liveWorkers;
    }
    bool started = false;
    {
        std::lock_guard guard(threadLocker);
        if (!_closed.load()) {
            socketWriter = std::make_unique<SocketWriter>(this, _socket.load());
            writeThread = std::thread(&SocketForDebug::WriteThread, this);
            started = true;
        }
    }
    if (!started) WorkerExited();
}

void SocketForDebug::ReadLoop() {
    while (!socketReader->closed() && !_closed.load()) {
        bool ended = false;
        try {
            std::string line;
            if (socketReader->ReadLine(line) == SocketReader::Got::End) {
                ended = true;
            } else {
                HandleLine(line);
            }
        } catch (const std::exception& e) {
            Console::LogError(std::string("SocketReader Exception:") + e.what());
            // An overlong or unreadable line costs only itself; the loop stops when the stream has
            // ended.
            ended = socketReader->ended();
        }
        if (ended) {
            // The peer closed the stream (or it broke): reading again would only spin.
            if (!_closed.load()) OnDisconnect();
            break;
        }
        std::this_thread::yield();
    }
    Console::LogWarning("SocketForDebug read thread exit!");
}

void SocketForDebug::HandleLine(const std::string& line) {
    Console::LogWarning("SocketForDebug ThreadId:" + ProcessorNumber() + " receive msg:" + line);
    // Parsed before a queue lock is taken; an exception from here goes to ReadLoop, which logs it
    // and reads on.
    SocketDebugLine read = ReadSocketDebugLine(line);
    switch (read.kind) {
        case SocketDebugLine::Kind::Empty:
            Console::LogError("SocketForDebug ThreadId:" + ProcessorNumber() + " 收到了空 msg");
            break;
        case SocketDebugLine::Kind::Call: {
            std::lock_guard guard(eventLocker);
            eventList.push_back(std::move(read.call));
            break;
        }
        case SocketDebugLine::Kind::Result: {
            std::lock_guard guard(responseLocker);
            responseList.push_back(std::move(read.result));
            break;
        }
        case SocketDebugLine::Kind::Neither: Console::LogError("不包含 method 也不包含 result = " + line); break;
    }
}

void SocketForDebug::WriteThread() {
    while (!socketWriter->closed() && !_closed.load()) {
        std::deque<SocketDebugCall> batch;
        {
            std::lock_guard guard(sendLocker);
            // Swapping empties the queue in one step and the lock is released before sending, so
            // Send does not wait for the network.
            batch.swap(sendList);
        }
        for (const auto& call : batch) {
            if (_closed.load()) break;
            try {
                const std::string json = ToJsonLine(call);
                Console::LogError("SocketWriter write msg:" + json);
                socketWriter->WriteLine(json);
            } catch (const std::exception& e) {
                // The failed call is dropped, and the rest of the batch is still tried.
                Console::LogError(std::string("SocketWriter Exception:") + e.what());
            }
        }
        std::unique_lock lock(sendLocker);
        // Sleeps one pass or until Close; the predicate looks only at _closed, so a new call does
        // not cut the wait short. Calls still queued at the close are not sent.
        sendWake.wait_for(lock, kWritePass, [this] { return _closed.load(); });
    }
    Console::LogWarning("SocketForDebug write thread exit!");
    WorkerExited();
}

void SocketForDebug::WorkerExited() {
    std::lock_guard guard(socketLocker);
    // The worker that brings the count to zero frees the socket, but only after a close; Close and
    // the destructor cover the case where no worker is left.
    if (--liveWorkers == 0 && _closed.load()) FreeSocketLocked();
}

void SocketForDebug::FreeSocketLocked() {
    // Exchanging for -1 makes a second call find no descriptor, so it cannot close a number reused
    // elsewhere.
    const int socket = _socket.exchange(-1);
    if (socket >= 0) ::close(socket);
}

}  // namespace Tamsel::NetConnectionForDebug
