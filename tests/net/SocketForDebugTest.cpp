// The debug socket client against a loopback peer: calls out as JSON lines, the lines that
// come back sorted into calls and results (or refused with their error lines), lines over the
// cap, a failed connect, bad addresses, the peer ending the stream, and closing in bounded
// time from any thread. Runs under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "net/SocketForDebug.h"
#include "platform/engine/Console.h"
#include "tests/net/LinePeer.h"
#include "tests/support/Ports.h"

namespace Tamsel::NetConnectionForDebug {
namespace {

using Engine::Console;
using Engine::LogType;
using Testing::LinePeer;

// The console as the client's threads write it, safe to read from the test's thread. While
// held, the lines written just before the two events are raised wait, so a test can add its
// handlers before either event can run.
class ThreadSafeConsole {
public:
    ThreadSafeConsole() {
        Console::SetSink([this](LogType type, const std::string& text) {
            if (text == "OnConnected!" || text == "OnDisconnected!") {
                std::unique_lock gate(gateMutex_);
                gateOpen_.wait(gate, [this] { return !held_; });
            }
            std::lock_guard lock(mutex_);
            lines_.emplace_back(type, text);
        });
    }
    ~ThreadSafeConsole() {
        Release();
        Console::Reset();
    }

    void Hold() {
        std::lock_guard gate(gateMutex_);
        held_ = true;
    }
    void Release() {
        {
            std::lock_guard gate(gateMutex_);
            held_ = false;
        }
        gateOpen_.notify_all();
    }

    std::vector<std::string> Lines(LogType type) const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (const auto& [t, text] : lines_) {
            if (t == type) out.push_back(text);
        }
        return out;
    }
    int Count(LogType type, const std::string& text) const {
        int n = 0;
        for (const auto& line : Lines(type)) n += line == text;
        return n;
    }
    // Waits (at most 10 s) until a line of this kind matches.
    bool WaitFor(LogType type, const std::string& pattern) const {
        const std::regex match(pattern);
        for (int i = 0; i < 1000; ++i) {
            for (const auto& line : Lines(type)) {
                if (std::regex_match(line, match)) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<LogType, std::string>> lines_;
    std::mutex gateMutex_;
    std::condition_variable gateOpen_;
    bool held_ = false;
};

// Asks at most 1000 times, 10 ms apart (a condition may take what it looks at).
bool WaitUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 1000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Close, with a watchdog: a Close that never returns stops the test program with a message
// instead of hanging it.
void CloseWatched(SocketForDebug& client) {
    std::promise<void> closed;
    auto returned = closed.get_future();
    std::thread closer([&] {
        client.Close();
        closed.set_value();
    });
    if (returned.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        std::fprintf(stderr, "SocketForDebug::Close did not return within 20 s\n");
        std::abort();
    }
    closer.join();
}

std::shared_ptr<SocketDebugCall> Call(std::string id, std::string method, std::vector<std::string> parameters) {
    auto call = std::make_shared<SocketDebugCall>();
    call->id = std::move(id);
    call->method = std::move(method);
    call->parameters = std::move(parameters);
    return call;
}

class SocketForDebugTest : public ::testing::Test {
protected:
    ~SocketForDebugTest() override { SocketForDebug::SetMaxLineBytes(SocketForDebug::kDefaultMaxLineBytes); }

    // A client connected to the peer, with its events counted.
    std::unique_ptr<SocketForDebug> Connected(int id = 1) {
        auto client = Make(id, "127.0.0.1", peer.port());
        EXPECT_TRUE(peer.WaitForClient());
        EXPECT_TRUE(WaitUntil([&] { return connected.load() == 1; }));
        return client;
    }
    // A client with its events counted from the start; `more` adds handlers of the test's.
    std::unique_ptr<SocketForDebug> Make(int id, const std::string& address, int port,
                                         const std::function<void(SocketForDebug&)>& more = {}) {
        console.Hold();
        auto client = std::make_unique<SocketForDebug>(id, address, port);
        client->OnConnected.Add([this] { ++connected; });
        client->OnDisconnected.Add([this] { ++disconnected; });
        if (more) more(*client);
        console.Release();
        return client;
    }

    ThreadSafeConsole console;
    LinePeer peer;
    std::atomic<int> connected{0};
    std::atomic<int> disconnected{0};
};

TEST_F(SocketForDebugTest, CallsGoOutAsJsonLinesInTheOrderTheyWereSent) {
    auto client = Connected();
    EXPECT_EQ(console.Count(LogType::Log, "OnConnected!"), 1);
    EXPECT_TRUE(client->IsConnected());
    EXPECT_EQ(client->GetId(), 1);
    EXPECT_EQ(client->NextSendId(), 1);
    EXPECT_EQ(client->NextSendId(), 2);

    EXPECT_EQ(client->Send(Call("1", "Ping", {"a", "b"})), "1");
    EXPECT_EQ(client->Send(nullptr), "");
    EXPECT_EQ(client->Send(Call("2", "引擎", {})), "2");
    const auto lines = peer.WaitForLines(2);
    EXPECT_EQ(lines, (std::vector<std::string>{R"({"id":"1","method":"Ping","parameters":["a","b"]})",
                                               R"({"id":"2","method":"引擎","parameters":[]})"}));
    EXPECT_EQ(console.Count(LogType::Error, "SocketWriter write msg:" + lines.at(0)), 1);

    client->Close();
    EXPECT_EQ(disconnected.load(), 0) << "closing from this side is no disconnect notice";
    EXPECT_TRUE(peer.WaitForClientEnd());
    EXPECT_EQ(peer.WaitForLines(0).size(), 2u) << "nothing but the two calls";
}

// Every received line is logged; calls and results are kept apart, and what does not read is
// an error line and dropped while the reading goes on.
TEST_F(SocketForDebugTest, ReceivedLinesAreSortedIntoCallsAndResultsOrRefused) {
    auto client = Connected();
    const std::string lines[] = {
        R"({"id":"5","method":"Open","parameters":["x",null]})",
        R"({"id":"6","result":"ok","error":"","code":3})",
        R"({"id":"7","method":"Both","result":"r"})",
        R"({"id":"8"})",
        "",
        "not json",
        R"({"id":9,"method":"Typed"})",
        R"({"result":"late","code":2147483648})",
        "[1,2]",
        R"({"id":"10","result":"crlf"})",
    };
    std::string bytes;
    for (const auto& line : lines) bytes += line + (line.find("crlf") != std::string::npos ? "\r\n" : "\n");
    peer.SendRaw(bytes);
    ASSERT_TRUE(console.WaitFor(LogType::Warning, R"(SocketForDebug ThreadId:\d+ receive msg:.*crlf.*)"));

    const auto events = client->TakeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].id, "5");
    EXPECT_EQ(events[0].method, "Open");
    EXPECT_EQ(events[0].parameters, (std::vector<std::string>{"x", ""}));
    EXPECT_EQ(events[1].method, "Both") << "a line with both members is a call";
    const auto responses = client->TakeResponses();
    ASSERT_EQ(responses.size(), 2u);
    EXPECT_EQ(responses[0].id, "6");
    EXPECT_EQ(responses[0].result, "ok");
    EXPECT_EQ(responses[0].code, 3);
    EXPECT_EQ(responses[1].result, "crlf");
    EXPECT_TRUE(client->TakeEvents().empty()) << "taken out once";

    // One warning per non-empty line (the empty one too), in order.
    const auto received = console.Lines(LogType::Warning);
    ASSERT_EQ(received.size(), std::size(lines));
    for (size_t i = 0; i < received.size(); ++i) {
        EXPECT_TRUE(std::regex_match(
            received[i], std::regex(R"(SocketForDebug ThreadId:\d+ receive msg:)" +
                                    std::regex_replace(lines[i], std::regex(R"([\[\]{}()*+?.\\^$|])"), R"(\$&)"))))
            << received[i];
    }
    const auto errors = console.Lines(LogType::Error);
    ASSERT_EQ(errors.size(), 6u);
    EXPECT_EQ(errors[0], std::string("不包含 method 也不包含 result = ") + R"({"id":"8"})");
    EXPECT_TRUE(std::regex_match(errors[1], std::regex(R"(SocketForDebug ThreadId:\d+ 收到了空 msg)"))) << errors[1];
    for (size_t i = 2; i < 5; ++i) EXPECT_EQ(errors[i].rfind("SocketReader Exception:", 0), 0u) << errors[i];
    EXPECT_EQ(errors[5], "不包含 method 也不包含 result = [1,2]");
    EXPECT_FALSE(client->IsClosed());
}

TEST_F(SocketForDebugTest, ALineOverTheCapIsAnUnreadableLineAndTheNextOneReads) {
    SocketForDebug::SetMaxLineBytes(64);
    auto client = Connected();
    const std::string longLine = R"({"id":"1","method":")" + std::string(200, 'x') + R"("})";
    // The long line in pieces, so the cap is passed before its end has come.
    peer.SendRaw(longLine.substr(0, 100));
    ASSERT_TRUE(console.WaitFor(LogType::Error, "SocketReader Exception:a received line is longer than 64 bytes"));
    peer.SendRaw(longLine.substr(100) + "\n" + R"({"id":"2","method":"Short"})" + "\n");
    ASSERT_TRUE(WaitUntil([&] { return console.Lines(LogType::Warning).size() == 1; }));
    ASSERT_TRUE(WaitUntil([&] {
        const auto events = client->TakeEvents();
        return events.size() == 1 && events[0].method == "Short";
    }));
    EXPECT_EQ(console.Lines(LogType::Error).size(), 1u);
}

TEST_F(SocketForDebugTest, AConnectToAClosedPortLogsRaisesOnDisconnectedOnceAndCloses) {
    const int port = Testing::ClosedLoopbackPort();
    auto client = Make(7, "127.0.0.1", port);
    ASSERT_TRUE(WaitUntil([&] { return client->IsClosed(); }));
    ASSERT_TRUE(WaitUntil([&] { return disconnected.load() == 1; }));
    EXPECT_EQ(console.Count(LogType::Error,
                            "TcpConnection:Connect svr failed!! _id = 7, _svrAddr = 127.0.0.1, "
                            "_svrPort = " +
                                std::to_string(port)),
              1);
    EXPECT_EQ(console.Count(LogType::Log, "OnDisconnected!"), 1);
    EXPECT_FALSE(client->IsConnected());
    client.reset();
    EXPECT_EQ(connected.load(), 0);
    EXPECT_EQ(disconnected.load(), 1);
}

TEST_F(SocketForDebugTest, AnAddressThatIsNoLiteralIpv4AddressIsAnErrorLineAndNothingElse) {
    const std::pair<std::string, int> cases[] = {
        {"localhost", 80}, {"::1", 80},          {"127.1", 80},     {"127.0.0.1 ", 80},
        {"", 80},          {"127.0.0.1", 65536}, {"127.0.0.1", -1},
    };
    for (const auto& [address, port] : cases) {
        SCOPED_TRACE(address + ":" + std::to_string(port));
        const size_t before = console.Lines(LogType::Error).size();
        auto client = Make(1, address, port);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(client->IsClosed());
        const auto errors = console.Lines(LogType::Error);
        ASSERT_EQ(errors.size(), before + 1);
        EXPECT_EQ(errors.back(),
                  "SocketForDebug: not a literal IPv4 address and port: " + address + ":" + std::to_string(port));
    }
    EXPECT_EQ(connected.load() + disconnected.load(), 0);
}

TEST_F(SocketForDebugTest, ThePeerEndingTheStreamStopsTheReadingAndClosesTheClient) {
    auto client = Connected();
    peer.SendRaw(R"({"id":"1","result":"last"})");  // no line break: the end of the stream ends it
    peer.Disconnect();
    ASSERT_TRUE(WaitUntil([&] { return disconnected.load() == 1; }));
    ASSERT_TRUE(WaitUntil([&] { return client->IsClosed(); }));
    ASSERT_TRUE(console.WaitFor(LogType::Warning, "SocketForDebug read thread exit!"));
    ASSERT_TRUE(console.WaitFor(LogType::Warning, "SocketForDebug write thread exit!"));
    const auto responses = client->TakeResponses();
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_EQ(responses[0].result, "last");
    client->Close();
    EXPECT_EQ(disconnected.load(), 1);
}

// Close shuts the socket down and joins both threads, so the threads' last lines are there
// when it returns: with the reader blocked on a silent peer and the writer stuck on a peer
// that reads nothing.
TEST_F(SocketForDebugTest, CloseReturnsOnceBothThreadsHaveEnded) {
    LinePeer deaf(false);
    auto client = Make(2, "127.0.0.1", deaf.port());
    ASSERT_TRUE(deaf.WaitForClient());
    ASSERT_TRUE(WaitUntil([&] { return connected.load() == 1; }));
    const std::string big(1 << 16, 'p');
    for (int i = 0; i < 300; ++i) client->Send(Call(std::to_string(client->NextSendId()), "Flood", {big}));
    ASSERT_TRUE(WaitUntil([&] { return console.Lines(LogType::Error).size() >= 10; }));
    CloseWatched(*client);
    EXPECT_EQ(console.Count(LogType::Warning, "SocketForDebug read thread exit!"), 1);
    EXPECT_EQ(console.Count(LogType::Warning, "SocketForDebug write thread exit!"), 1);
    EXPECT_TRUE(client->IsClosed());
    client->Close();  // again: nothing more happens
    client.reset();
    EXPECT_EQ(console.Count(LogType::Warning, "SocketForDebug read thread exit!"), 1);
}

TEST_F(SocketForDebugTest, CloseOnTheClientsOwnThreadNeverJoinsItself) {
    // From an OnConnected handler, on the read thread: it joins the writer only.
    auto client = Make(3, "127.0.0.1", peer.port(), [](SocketForDebug& c) { c.OnConnected.Add([&c] { c.Close(); }); });
    ASSERT_TRUE(WaitUntil([&] { return client->IsClosed(); }));
    ASSERT_TRUE(console.WaitFor(LogType::Warning, "SocketForDebug write thread exit!"));
    ASSERT_TRUE(console.WaitFor(LogType::Warning, "SocketForDebug read thread exit!"));
    client.reset();  // joins the read thread, which closed the client itself
    EXPECT_TRUE(peer.WaitForClientEnd());
    EXPECT_EQ(disconnected.load(), 0);

    // From an OnDisconnected handler, when the peer ends the stream: a second Close there.
    LinePeer other;
    client = Make(4, "127.0.0.1", other.port(), [](SocketForDebug& c) { c.OnDisconnected.Add([&c] { c.Close(); }); });
    ASSERT_TRUE(other.WaitForClient());
    ASSERT_TRUE(WaitUntil([&] { return connected.load() == 2; }));
    other.Disconnect();
    ASSERT_TRUE(WaitUntil([&] { return client->IsClosed() && disconnected.load() == 1; }));
    client.reset();
    EXPECT_EQ(console.Count(LogType::Warning, "SocketForDebug read thread exit!"), 2);
}

TEST_F(SocketForDebugTest, ACloseWhileConnectingReturns) {
    // A documentation address nothing answers: the connect hangs (or fails at once where there
    // is no route); either way Close ends it.
    auto client = Make(4, "192.0.2.1", 9);
    CloseWatched(*client);
    EXPECT_TRUE(client->IsClosed());
    client.reset();
    EXPECT_EQ(connected.load(), 0);
}

TEST_F(SocketForDebugTest, SendsAndTakesFromTheMainThreadWhileThePeerTalks) {
    auto client = Connected();
    std::thread talker([&] {
        for (int i = 0; i < 200; ++i) {
            peer.SendRaw(R"({"id":")" + std::to_string(i) + R"(","method":"Tick"})" + "\n" + R"({"id":")" +
                         std::to_string(i) + R"(","result":"ok"})" + "\n");
        }
    });
    size_t events = 0;
    size_t responses = 0;
    for (int i = 0; i < 200; ++i) {
        client->Send(Call(std::to_string(client->NextSendId()), "Tock", {}));
        events += client->TakeEvents().size();
        responses += client->TakeResponses().size();
    }
    talker.join();
    ASSERT_TRUE(WaitUntil([&] {
        events += client->TakeEvents().size();
        responses += client->TakeResponses().size();
        return events == 200 && responses == 200;
    }));
    EXPECT_EQ(peer.WaitForLines(200).size(), 200u);
}

}  // namespace
}  // namespace Tamsel::NetConnectionForDebug
