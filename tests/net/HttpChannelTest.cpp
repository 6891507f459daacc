// The plain request queue against the loopback server: the cap, start order, Close, handlers
// that send or throw, game-time polling and the process-wide helper channel.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>

#include "core/cipher/ArgumentException.h"
#include "core/singleton/Singleton.h"
#include "net/HttpChannel.h"
#include "net/HttpChannelHelper.h"
#include "tests/net/NetFixture.h"
#include "tests/support/Ports.h"

namespace Tamsel {
namespace {

using Engine::LogType;
using Testing::LogLine;
using Web::WebRequest;
using Web::WebResult;

// Requests to "/hold/N" wait on the server until the test releases N. The server's handler
// holds the object too, so a worker still waking up never outlives it.
class Holds : public std::enable_shared_from_this<Holds> {
public:
    // shared_from_this needs an object already owned by a shared_ptr and throws otherwise, so
    // Holds must be made with make_shared. The digits of the path become the id: "/hold/3" waits
    // for 3.
    void Install(httplib::Server& server) {
        server.Get(R"(/hold/(\d+))", [self = shared_from_this()](const httplib::Request& req, httplib::Response& res) {
            self->Wait(std::stoi(req.matches[1]));
            res.set_content("held " + req.matches[1].str(), "text/plain");
        });
    }
    // The id stays in the set, so a release that comes before its request lets that request
    // through without waiting. notify_all is needed because the waiters wait for different ids,
    // and waking a single one could pick the wrong one.
    void Release(int id) {
        std::lock_guard lock(mutex_);
        released_.insert(id);
        changed_.notify_all();
    }
    // The flag is not cleared again, so requests that arrive later pass at once too.
    void ReleaseAll() {
        std::lock_guard lock(mutex_);
        all_ = true;
        changed_.notify_all();
    }
    // A copy is returned because server threads may append to the list as soon as the lock is let
    // go.
    std::vector<int> arrived() const {
        std::lock_guard lock(mutex_);
        return arrived_;
    }

private:
    void Wait(int id) {
        std::unique_lock lock(mutex_);
        // The arrival is noted before the wait, so arrived() shows which requests have reached the
        // server while they are still held.
        arrived_.push_back(id);
        // The predicate is checked with the lock held and again after each wake-up, so a wake-up
        // meant for another id does no harm. The 20-second limit frees the server's worker if a
        // test never releases the id.
        changed_.wait_for(lock, std::chrono::seconds(20), [&] { return all_ || released_.count(id) != 0; });
    }

    // Mutable so that the const arrived() can lock it.
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int> arrived_;
    std::set<int> released_;
    bool all_ = false;
};

class HttpChannelTest : public Testing::NetFixture {
protected:
    HttpChannelTest() {
        holds->Install(gateway.http());
        gateway.http().Get(
            "/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        gateway.http().Get("/fail", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        // The body is 17 MiB, one more than the 16 MiB cap of a gateway channel, so it tells a
        // capped channel from an uncapped one.
        gateway.http().Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string((size_t{17} << 20), 'x'), "application/octet-stream");
        });
        StartGateway();
    }
    ~HttpChannelTest() override {
        // This runs before the base fixture is torn down, so a worker still held by an unfinished
        // test does not sit out its 20 seconds.
        holds->ReleaseAll();
        // The helper channel is process-wide, so it is dropped here to keep its requests and
        // settings out of the next test.
        Common::Singleton<HttpChannelHelper>::DestroyInstanceForTesting();
    }

    std::string Url(const std::string& path) const { return gateway.url(path); }

    // Sends a GET whose handlers note "ok N" or "error N: message (code)" in `events`.
    std::shared_ptr<WebRequest> SendNoted(HttpChannel& channel, const std::string& path, int id) {
        auto web = WebRequest::Get(Url(path));
        // The id goes in twice: the handlers capture it for their event text, and it travels as
        // customData, from which Ids reads it back.
        channel.Send(
            web, [this, id](const HttpRequestPtr&) { events.push_back("ok " + std::to_string(id)); },
            [this, id](const HttpError& e) {
                events.push_back("error " + std::to_string(id) + ": " + e.Message + " (" + std::to_string(e.Code) +
                                 ")");
            },
            id);
        return web;
    }

    static std::vector<int> Ids(const std::vector<HttpRequestPtr>& requests) {
        std::vector<int> ids;
        // any_cast throws when customData is not an int, so this suits only requests sent with an
        // int, as SendNoted does.
        for (const auto& r : requests) ids.push_back(std::any_cast<int>(r->customData));
        return ids;
    }

    // This initializer runs before the constructor body, which already needs the object to install
    // its route.
    std::shared_ptr<Holds> holds = std::make_shared<Holds>();
};

TEST_F(HttpChannelTest, TwelveSendsStartTenAndTheRestWhenTwoAreDone) {
    HttpChannel channel("Test");
    // With the default cap of ten, ids 0 to 9 start inside Send itself and 10 and 11 are left
    // waiting, which is visible before a single frame has run.
    for (int id = 0; id < 12; ++id) SendNoted(channel, "/hold/" + std::to_string(id), id);
    EXPECT_EQ(Ids(channel.InFlight()), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    ASSERT_EQ(channel.Waiting().size(), 2u);

    // InFlight is the client's view, so the server's count is checked as well. The 20 extra frames
    // then give an eleventh request the chance to show up.
    ASSERT_TRUE(StepUntil([&] { return holds->arrived().size() == 10; }));
    StepFrames(20);
    EXPECT_EQ(holds->arrived().size(), 10u) << "no eleventh request while ten run";

    holds->Release(3);
    holds->Release(7);
    ASSERT_TRUE(StepUntil([&] { return events.size() == 2; }));
    // Removing 3 and 7 closes their gaps and the new starts join at the end, so the order of the
    // others is kept.
    EXPECT_EQ(Ids(channel.InFlight()), (std::vector<int>{0, 1, 2, 4, 5, 6, 8, 9, 10, 11}))
        << "the waiting ones start, in queue order, at the poll that handled the finished ones";
    EXPECT_TRUE(channel.Waiting().empty());

    holds->ReleaseAll();
    ASSERT_TRUE(StepUntil([&] { return events.size() == 12; }));
    EXPECT_TRUE(channel.InFlight().empty());
    for (const auto& e : events) EXPECT_EQ(e.rfind("ok ", 0), 0u) << e;
}

TEST_F(HttpChannelTest, CloseFailsTheWaitingInQueueOrderThenTheRunningFromTheLast) {
    HttpChannel channel("Test");
    channel.MaxRequestCount = 3;
    std::vector<std::shared_ptr<WebRequest>> webs;
    for (int id = 0; id < 5; ++id) webs.push_back(SendNoted(channel, "/hold/" + std::to_string(id), id));
    // Ids 0 to 2 must have reached the server first, so that Close meets real transfers and not
    // ones still connecting.
    ASSERT_TRUE(StepUntil([&] { return holds->arrived().size() == 3; }));

    channel.Close();
    // No frame is stepped after Close, so all five error handlers have run inside the call: first
    // 3 and 4 from the queue, then 2, 1 and 0 from the running list.
    EXPECT_EQ(events,
              (std::vector<std::string>{"error 3: 链接Close (0)", "error 4: 链接Close (0)", "error 2: 链接Close (0)",
                                        "error 1: 链接Close (0)", "error 0: 链接Close (0)"}));
    EXPECT_TRUE(channel.IsClosed());
    EXPECT_TRUE(channel.InFlight().empty());
    EXPECT_TRUE(channel.Waiting().empty());
    // The running requests are aborted, while the two from the queue were never sent and so have
    // nothing to abort.
    for (int id = 0; id < 3; ++id) EXPECT_EQ(webs[id]->result(), WebResult::Aborted) << id;
    for (int id = 3; id < 5; ++id) EXPECT_FALSE(webs[id]->keepWaiting()) << "never started: " << id;

    // Closed for good: a later send is dropped without a handler, its web request untouched.
    events.clear();
    auto late = SendNoted(channel, "/hello", 9);
    // Letting the server answer and stepping on gives a late or doubled handler call its chance to
    // show before the events are checked.
    holds->ReleaseAll();
    StepFrames(10);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(late->keepWaiting());
    EXPECT_FALSE(late->isDone());
}

TEST_F(HttpChannelTest, AHandlerMaySendAgainAndTheFreedSlotTakesIt) {
    HttpChannel channel("Test");
    // With one slot, the second request can start from inside the first one's handler only if the
    // first has already left the running list.
    channel.MaxRequestCount = 1;
    std::shared_ptr<WebRequest> second;
    channel.Send(WebRequest::Get(Url("/hello")),
                 [&](const HttpRequestPtr&) {
                     events.push_back("first");
                     second = WebRequest::Get(Url("/hello"));
                     channel.Send(second,
                                  [&](const HttpRequestPtr& r) { events.push_back("second " + r->webRequest->text()); },
                                  nullptr, {});
                     EXPECT_TRUE(second->keepWaiting()) << "started at once: the finished request has left the list";
                 },
                 nullptr, {});
    ASSERT_TRUE(StepUntil([&] { return events.size() == 2; }));
    EXPECT_EQ(events, (std::vector<std::string>{"first", "second hello"}));
}

TEST_F(HttpChannelTest, AThrowingHandlerIsLoggedAsAnExceptionAndItsRequestStillFreed) {
    HttpChannel channel("Test");
    std::weak_ptr<WebRequest> thrower;
    {
        // The inner scope drops the test's own reference, so after it only the channel's side
        // keeps the web request alive and the weak pointer can tell whether it was let go.
        auto web = WebRequest::Get(Url("/hello"));
        thrower = web;
        channel.Send(web, [](const HttpRequestPtr&) { throw std::runtime_error("handler broke"); }, nullptr, {});
    }
    // Sent after the throwing one, this request shows that an exception in one handler does not
    // stop the others from being handled.
    SendNoted(channel, "/hello", 2);
    ASSERT_TRUE(StepUntil([&] { return events.size() == 1; }));
    EXPECT_EQ(events[0], "ok 2") << "the walk goes on after the failure";
    EXPECT_TRUE(thrower.expired()) << "the failed request's web request was freed";
    EXPECT_EQ(console.Count(LogType::Exception, "handler broke\n  at Tamsel::HttpChannel.Receive ()"), 1);
}

TEST_F(HttpChannelTest, NothingCompletesWhileGameTimeStandsStill) {
    HttpChannel channel("Test");
    engine.Step(1.0f / 30);  // the poll's first run
    // The transfer itself does not depend on game time: the web request below still gets done with
    // the scale at 0, and only its handler is held back until the scale is 1 again.
    engine.time().timeScale = 0;
    auto web = SendNoted(channel, "/hello", 1);
    ASSERT_TRUE(StepUntil([&] { return web->isDone(); }));
    StepFrames(30);
    EXPECT_TRUE(events.empty()) << "done, but not polled";
    engine.time().timeScale = 1;
    ASSERT_TRUE(StepUntil([&] { return !events.empty(); }, 10));
    EXPECT_EQ(events[0], "ok 1");
}

TEST_F(HttpChannelTest, SendIgnoresNoneAndRefusesARequestWithoutWebRequest) {
    HttpChannel channel("Test");
    // An empty pointer is ignored, while a request object that lacks its web request throws;
    // neither leaves anything in the two lists.
    channel.Send(HttpRequestPtr());
    EXPECT_THROW(channel.Send(std::make_shared<HttpRequest>()), Common::ArgumentException);
    EXPECT_TRUE(channel.Waiting().empty());
    EXPECT_TRUE(channel.InFlight().empty());
}

// The scripts may set a request's web request; one taken away while it runs fails at the
// next poll instead of crashing it.
TEST_F(HttpChannelTest, ARequestWhoseWebRequestWasTakenAwayFailsAtThePoll) {
    HttpChannel channel("Test");
    SendNoted(channel, "/hold/1", 1);
    ASSERT_EQ(channel.InFlight().size(), 1u);
    // The list holds shared pointers, so this changes the very request the channel will poll. The
    // server still holds "/hold/1", so the failure cannot come from a reply.
    channel.InFlight()[0]->webRequest = nullptr;
    ASSERT_TRUE(StepUntil([&] { return !events.empty(); }, 10));
    EXPECT_EQ(events, (std::vector<std::string>{"error 1: the web request is gone (0)"}));
    EXPECT_TRUE(channel.InFlight().empty());
}

// The helper channel carries the scripts' own downloads: tagged "HttpChannelHelper", and
// without the gateway's cap on the size of a reply.
TEST_F(HttpChannelTest, TheHelperChannelReportsEachOutcomeUnderItsTag) {
    const std::string refused = "https://127.0.0.1:" + std::to_string(Testing::ClosedLoopbackPort()) + "/";
    struct Case {
        const char* what;
        std::string url;
        bool ok;
        const char* errorPart;
    };
    const Case cases[] = {
        {"HTTP 200", Url("/hello"), true, ""},
        {"a body above the gateway's cap", Url("/big"), true, ""},
        {"HTTP 500", Url("/fail"), false, "500"},
        {"a refused port", refused, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        logs.clear();
        // These locals are captured by reference, so the wait below has to see an outcome before
        // the round ends and they go away.
        std::optional<HttpError> error;
        std::shared_ptr<WebRequest> body;
        HttpChannelHelper::Instance().Send(
            WebRequest::Get(c.url), [&](const HttpRequestPtr& r) { body = r->webRequest; },
            [&](const HttpError& e) { error = e; }, {});
        ASSERT_TRUE(StepUntil([&] { return error || body; }));
        // The wait ends on either outcome, and this tells which one came, so a wrong outcome fails
        // here without waiting for the other.
        EXPECT_EQ(static_cast<bool>(body), c.ok);
        if (c.ok) {
            EXPECT_EQ(body->result(), WebResult::Success);
            continue;
        }
        // The code is 0 even for HTTP 500; the status shows up in the message alone.
        EXPECT_EQ(error->Code, 0);
        EXPECT_NE(error->Message, "");
        // Searching for an empty part finds it at position 0, so cases with no fixed text accept
        // any message, which the line above requires to be non-empty.
        EXPECT_NE(error->Message.find(c.errorPart), std::string::npos) << error->Message;
        EXPECT_EQ(logs,
                  (std::vector<LogLine>{{5, "HttpChannelHelper", "HttpChannel.Receive Error: " + error->Message}}));
    }
    EXPECT_EQ(HttpChannelHelper::Instance().httpChannel->TAG, "HttpChannelHelper");
    EXPECT_EQ(HttpChannelHelper::Instance().httpChannel->MaxRequestCount, 10);
}

TEST(HttpError, TextForm) { EXPECT_EQ(HttpError("链接Close", 0).ToString(), "HttpError message: 链接Close, code: 0"); }

}  // namespace
}  // namespace Tamsel
