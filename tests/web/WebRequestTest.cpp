// The web layer against a real HTTPS server on loopback.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/web/WebClient.h"
#include "platform/web/WebRequest.h"
#include "tests/support/FrameSteps.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Ports.h"

namespace {

using Tamsel::Testing::ClosedLoopbackPort;
using Tamsel::Testing::LoopbackServer;
using Tamsel::Testing::StepUntil;
using Tamsel::Web::WebClient;
using Tamsel::Web::WebRequest;
using Tamsel::Web::WebResult;

// Serves a set of routes over HTTPS and sends requests to them through the one WebClient. That
// client is shared by the whole process, so what a test sets on it must be undone in TearDown.
// Requests finish while the engine is stepped, not on their own.
class WebRequestTest : public ::testing::Test {
protected:
    // The routes are in place before the server starts. The client then gets the server's own
    // certificate as its CA file, without which requests to it would fail the certificate check.
    void SetUp() override {
        server_.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello over tls", "text/plain");
        });
        server_.server().Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        // Far slower than the 0.2 s time-outs the tests set, so those always run out first.
        server_.server().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            res.set_content("late", "text/plain");
        });
        // The provider is called again after each write, with the number of bytes sent so far. The
        // first call, at offset 0, sends 11 bytes; the second falls silent.
        server_.server().Get("/stall", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                if (offset == 0) return sink.write("first bytes", 11);
                // Then silence, for longer than the stall time-out the test sets.
                std::this_thread::sleep_for(std::chrono::milliseconds(3000));
                sink.done();
                return true;
            });
        });
        // The body has a fixed length, so the response names its 200000 bytes up front. This
        // reaches the cap by a different way than the endless body does.
        server_.server().Get("/announces-too-much", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(200000, 'a'), "application/octet-stream");
        });
        Tamsel::Testing::ServeEndlessBody(server_.server(), "/flood", flooded_);
        // The target is read when a request comes in, so a test can choose it after SetUp has run.
        server_.server().Get(
            "/to-http", [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(redirectTarget_); });
        server_.Start();
        WebClient::Instance().SetCaFile(server_.certificate().certFile);
    }
    // Running requests are aborted first, so none can call back into a test that has ended. After
    // that the client's settings go back to their defaults for the next test, and the
    // certificate's folder is removed.
    void TearDown() override {
        WebClient::Instance().AbortAll();
        WebClient::Instance().SetCaFile("");
        WebClient::Instance().SetLimits({});
        WebClient::Instance().SetFileRoot("");
        std::filesystem::remove_all(std::filesystem::path(server_.certificate().certFile).parent_path());
    }

    // Sends the request and steps the engine until it is done. Time-outs, caps and CA files must
    // be set before this call. A wait that runs out fails the test but still returns the request,
    // so the caller's checks can show its state.
    std::shared_ptr<WebRequest> Run(std::shared_ptr<WebRequest> request) {
        request->Send();
        EXPECT_TRUE(StepUntil(engine_, [&] { return request->isDone(); }));
        return request;
    }

    // The order of these members matters. The server is declared last and so destroyed first,
    // while the redirect target that its handler reads through this still exists.
    Tamsel::Engine::Engine engine_;
    std::shared_ptr<std::atomic<int64_t>> flooded_ = std::make_shared<std::atomic<int64_t>>(0);
    std::string redirectTarget_;  // where /to-http sends its client (set before the request)
    // One certificate folder per process: ctest runs the cases side by side.
    LoopbackServer server_{(std::filesystem::temp_directory_path() / ("tamsel-web-test-" + std::to_string(::getpid()))).string()};
};

// Even a fast answer never completes inside Send: the request is still waiting right after it, and
// the callback runs once, during a later step. The body "hello over tls" is 14 bytes long.
TEST_F(WebRequestTest, GetCompletesOnALaterFrameWithStatusAndBody) {
    auto request = WebRequest::Get(server_.url("/hello"));
    int calls = 0;
    request->SetCompleted([&](WebRequest& r) {
        ++calls;
        EXPECT_EQ(r.text(), "hello over tls");
    });
    request->Send();
    EXPECT_FALSE(request->isDone());
    EXPECT_TRUE(request->keepWaiting());
    ASSERT_TRUE(StepUntil(engine_, [&] { return request->isDone(); }));
    EXPECT_EQ(request->result(), WebResult::Success);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->downloadedBytes(), 14);
    EXPECT_FLOAT_EQ(request->downloadProgress(), 1.0f);
    EXPECT_EQ(calls, 1);
    // A finished request no longer counts as running.
    EXPECT_EQ(WebClient::Instance().runningCount(), 0u);
}

// The length 3 is given because a plain C string would end at the zero byte. The echo is 24
// characters of content type, the bar and the 3 body bytes, 28 in all, so a body cut at the zero
// would show.
TEST_F(WebRequestTest, PostSendsBodyAndContentType) {
    auto request = Run(WebRequest::Post(server_.url("/echo"), std::string("a\0b", 3), "application/octet-stream"));
    EXPECT_EQ(request->result(), WebResult::Success);
    EXPECT_EQ(request->text(), std::string("application/octet-stream|a\0b", 28));
}

// An answer with an error status is a ProtocolError and keeps its code. Where no HTTP answer came
// at all, the result is a ConnectionError with status 0. Either way there is an error text, and
// the progress stays at 0, even for the 404 that did get an answer.
TEST_F(WebRequestTest, FailuresCarryTheirKindStatusAndText) {
    struct Case {
        const char* name;
        std::string url;
        WebResult result;
        long status;
        const char* errorPart;
    };
    const int closedPort = ClosedLoopbackPort();
    // No file root is set in this fixture, so the file URL is turned down as well.
    const Case cases[] = {
        {"missing path", server_.url("/missing"), WebResult::ProtocolError, 404, "404"},
        {"closed port", "https://127.0.0.1:" + std::to_string(closedPort) + "/", WebResult::ConnectionError, 0, ""},
        {"scheme other than http(s)", "file:///etc/hostname", WebResult::ConnectionError, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = Run(WebRequest::Get(c.url));
        EXPECT_EQ(request->result(), c.result);
        EXPECT_EQ(request->responseCode(), c.status);
        EXPECT_NE(request->error(), "");
        EXPECT_NE(request->error().find(c.errorPart), std::string::npos) << request->error();
        EXPECT_EQ(request->downloadProgress(), 0.0f);
    }
}

TEST_F(WebRequestTest, ServerCertificateIsCheckedAgainstTheCaFile) {
    WebClient::Instance().SetCaFile("");  // the system store does not know the test CA
    auto refused = Run(WebRequest::Get(server_.url("/hello")));
    EXPECT_EQ(refused->result(), WebResult::ConnectionError);
    EXPECT_EQ(refused->text(), "");

    // The CA file set on the request is enough by itself; the client's setting is still the one
    // that failed above.
    auto trusted = WebRequest::Get(server_.url("/hello"));
    trusted->set_caFile(server_.certificate().certFile);
    EXPECT_EQ(Run(trusted)->result(), WebResult::Success);
}

// The server answers after 0.8 s, the request gives up after 0.2 s.
TEST_F(WebRequestTest, TotalTimeOutEndsASlowRequest) {
    auto request = WebRequest::Get(server_.url("/slow"));
    request->set_timeout(0.2);
    Run(request);
    EXPECT_EQ(request->result(), WebResult::ConnectionError);
    // The first letter is left out so that both "Timed out" and "timed out" match.
    EXPECT_NE(request->error().find("imed out"), std::string::npos) << request->error();
}

// The limit is set on the client, and a request that names no time-out takes it over.
TEST_F(WebRequestTest, EveryRequestHasADefaultTimeOut) {
    Tamsel::Web::WebLimits limits;
    limits.defaultTimeoutSeconds = 0.2;
    WebClient::Instance().SetLimits(limits);
    auto request = Run(WebRequest::Get(server_.url("/slow")));  // sets no time-out of its own
    EXPECT_EQ(request->result(), WebResult::ConnectionError);
    EXPECT_NE(request->error().find("imed out"), std::string::npos) << request->error();
}

// Some bytes arrive at once, so the connection and the response have begun well, and only the
// silence after them can end the request. The stall limit is 1 s and the server is silent for 3 s.
TEST_F(WebRequestTest, StalledTransferFailsAfterTheStallTimeOut) {
    Tamsel::Web::WebLimits limits;
    limits.stallTimeoutSeconds = 1;
    WebClient::Instance().SetLimits(limits);
    const auto started = std::chrono::steady_clock::now();
    auto request = Run(WebRequest::Get(server_.url("/stall")));
    EXPECT_EQ(request->result(), WebResult::ConnectionError);
    EXPECT_NE(request->error().find("stalled"), std::string::npos) << request->error();
    // Ending before 2.9 s shows that the client gave up by itself and did not wait for the server
    // to go on.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2900));
}

// In each row the cap that counts is 100000 bytes, so one error text fits them all. It comes from
// the request if that sets one, and from the client if the request has 0. Where the request's own
// cap is tested, the client's is 64 MiB, too large to be what stopped it.
TEST_F(WebRequestTest, BodyPastItsCapFailsAsSoonAsItPasses) {
    struct Case {
        const char* name;
        const char* path;
        int64_t requestCap;  // 0: the client's default
        int64_t defaultCap;
    };
    const Case cases[] = {
        {"request's own cap, endless body", "/flood", 100000, int64_t{64} << 20},
        {"client's default cap, endless body", "/flood", 0, 100000},
        {"announced length over the cap", "/announces-too-much", 100000, int64_t{64} << 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tamsel::Web::WebLimits limits;
        limits.maxResponseBytes = c.defaultCap;
        WebClient::Instance().SetLimits(limits);
        auto request = WebRequest::Get(server_.url(c.path));
        request->set_maxResponseBytes(c.requestCap);
        Run(request);
        EXPECT_EQ(request->result(), WebResult::ConnectionError);
        EXPECT_EQ(request->error(), "Response larger than 100000 bytes");
        // Bytes past the cap are not counted as downloaded.
        EXPECT_LE(request->downloadedBytes(), 100000);
    }
    // The counter adds up both flood rows. Staying under 32 MiB, half of the larger cap, shows
    // that the transfers stopped early.
    EXPECT_LT(flooded_->load(), int64_t{32} << 20);  // the flood was cut off, not read to the end

    auto exact = WebRequest::Get(server_.url("/hello"));
    exact->set_maxResponseBytes(14);  // a body of exactly the cap is fine
    EXPECT_EQ(Run(exact)->result(), WebResult::Success);
}

// A redirect from HTTPS to HTTP fails the request, while one from HTTP to HTTPS is followed to its
// end.
TEST_F(WebRequestTest, RedirectNeverLeavesHttpsForHttp) {
    LoopbackServer plain;  // plain HTTP
    plain.server().Get("/hello",
                       [](const httplib::Request&, httplib::Response& res) { res.set_content("plain", "text/plain"); });
    const std::string secureHello = server_.url("/hello");
    plain.server().Get(
        "/to-https", [secureHello](const httplib::Request&, httplib::Response& res) { res.set_redirect(secureHello); });
    plain.Start();
    redirectTarget_ = plain.url("/hello");

    auto downgraded = Run(WebRequest::Get(server_.url("/to-http")));
    EXPECT_EQ(downgraded->result(), WebResult::ConnectionError);
    EXPECT_EQ(downgraded->text(), "");
    // The request is stopped before the plain server hears of it, not after its answer. This must
    // be checked before the next request, which goes to the plain server itself and would be
    // counted.
    EXPECT_EQ(plain.requestCount(), 0);

    auto upgraded = Run(WebRequest::Get(plain.url("/to-https")));
    EXPECT_EQ(upgraded->result(), WebResult::Success) << upgraded->error();
    EXPECT_EQ(upgraded->text(), "hello over tls");
}

// The abort takes effect at once, without a step: the result is set and the client drops the
// request. The three frames after it give a late callback the chance to show itself.
TEST_F(WebRequestTest, AbortEndsWithoutCallback) {
    auto request = WebRequest::Get(server_.url("/slow"));
    bool called = false;
    request->SetCompleted([&](WebRequest&) { called = true; });
    request->Send();
    // Lets the request get under way, so that the abort meets a running one; the route's 0.8 s
    // delay keeps it from being finished.
    engine_.Step(0.03f);
    request->Abort();
    EXPECT_EQ(request->result(), WebResult::Aborted);
    engine_.StepFrames(3, 0.03f);
    EXPECT_FALSE(called);
    EXPECT_EQ(WebClient::Instance().runningCount(), 0u);
}

// The packaged data folder, read through file:// URLs, and a file beside it that is not in it.
class FileUrlTest : public WebRequestTest {
protected:
    // The base class runs first, since the redirect test needs its server too. The folders must
    // exist before the files are written, because an ofstream creates no directories. The link
    // lies inside the packaged folder but leads to the file outside it.
    void SetUp() override {
        WebRequestTest::SetUp();
        std::filesystem::create_directories(root_ / "InPackageABs");
        Write(root_ / "AppChannelConfig.txt", "channel bytes");
        Write(root_ / "InPackageABs" / "base", "bundle bytes");
        Write(outside_, "secret");
        std::filesystem::create_symlink(outside_, root_ / "link-out");
        WebClient::Instance().SetFileRoot(root_.string());
    }
    // The base class aborts requests and unsets the file root before the files are deleted.
    void TearDown() override {
        WebRequestTest::TearDown();
        std::filesystem::remove_all(base_);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // when this returns.
    static void Write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

    // The two paths below are built from this one, so it must be declared before them. The process
    // id keeps test processes that run side by side apart.
    std::filesystem::path base_ =
        std::filesystem::temp_directory_path() / ("tamsel-web-file-" + std::to_string(::getpid()));
    std::filesystem::path root_ = base_ / "PackagedData";
    std::filesystem::path outside_ = base_ / "elsewhere.txt";
};

// The URL may have no host or name localhost, and its path may hold ".." as long as it ends up
// inside the folder. A file behaves as a web request does: it is not done right after Send, but
// one step is enough here.
TEST_F(FileUrlTest, FilesInsideThePackagedFolderArriveOnALaterFrame) {
    for (const std::string& url : {"file://" + (root_ / "AppChannelConfig.txt").string(),
                                   "file://localhost" + (root_ / "InPackageABs/base").string(),
                                   "file://" + (root_ / "InPackageABs/../AppChannelConfig.txt").string()}) {
        auto request = WebRequest::Get(url);
        request->Send();
        EXPECT_FALSE(request->isDone()) << url;
        engine_.Step(0.03f);
        ASSERT_TRUE(request->isDone()) << url;
        EXPECT_EQ(request->result(), WebResult::Success) << url << ": " << request->error();
        // Only the second URL ends in "base"; the other two lead to the same text file.
        EXPECT_EQ(request->text(), url.ends_with("base") ? "bundle bytes" : "channel bytes");
    }
}

// Two reasons are told apart. A path is judged by where it really leads, so ".." and the link are
// refused like a plain outside path, and the folder itself does not count as inside. A missing
// file and a subfolder pass that check and fail on opening.
TEST_F(FileUrlTest, EveryOtherFileIsRefusedWithItsReason) {
    struct Case {
        std::string url;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"file://" + outside_.string(), "file:// reads only inside the packaged data folder"},
        {"file://" + (root_ / "../elsewhere.txt").string(), "file:// reads only inside the packaged data folder"},
        {"file://" + (root_ / "link-out").string(), "file:// reads only inside the packaged data folder"},
        {"file:///etc/passwd", "file:// reads only inside the packaged data folder"},
        {"file://" + root_.string(), "file:// reads only inside the packaged data folder"},
        {"file://" + (root_ / "missing.txt").string(), "Cannot open file"},
        {"file://" + (root_ / "InPackageABs").string(), "Cannot open file"},
    };
    for (const auto& c : cases) {
        auto request = Run(WebRequest::Get(c.url));
        EXPECT_EQ(request->result(), WebResult::ConnectionError) << c.url;
        EXPECT_NE(request->error().find(c.error), std::string::npos) << c.url << ": " << request->error();
        EXPECT_EQ(request->text(), "") << c.url;
    }
    // With no packaged folder set, even a file that could be read before is refused.
    WebClient::Instance().SetFileRoot("");
    auto none = Run(WebRequest::Get("file://" + (root_ / "AppChannelConfig.txt").string()));
    EXPECT_EQ(none->result(), WebResult::ConnectionError) << "no packaged folder set";
}

// The file holds 13 bytes, over the cap of 5. The cap and its error text are the same as for a
// response from a server.
TEST_F(FileUrlTest, AFileKeepsTheBodyCap) {
    auto request = WebRequest::Get("file://" + (root_ / "AppChannelConfig.txt").string());
    request->set_maxResponseBytes(5);
    EXPECT_EQ(Run(request)->result(), WebResult::ConnectionError);
    EXPECT_NE(request->error().find("Response larger than 5 bytes"), std::string::npos);
}

// The target is a file that a direct request may read, so it is the redirect that fails here and
// not the folder check.
TEST_F(FileUrlTest, ARedirectNeverLeadsToAFile) {
    redirectTarget_ = "file://" + (root_ / "AppChannelConfig.txt").string();
    auto request = Run(WebRequest::Get(server_.url("/to-http")));
    EXPECT_EQ(request->result(), WebResult::ConnectionError);
    EXPECT_EQ(request->text(), "");
}

// The abort comes before any step, and a file's result would be delivered in the next one. Two
// steps later the callback has still not run and the result is still Aborted.
TEST_F(FileUrlTest, AnAbortedFileRequestCallsNothing) {
    auto request = WebRequest::Get("file://" + (root_ / "AppChannelConfig.txt").string());
    bool called = false;
    request->SetCompleted([&](WebRequest&) { called = true; });
    request->Send();
    request->Abort();
    engine_.StepFrames(2, 0.03f);
    EXPECT_FALSE(called);
    EXPECT_EQ(request->result(), WebResult::Aborted);
}

}  // namespace
