// The web layer against a real HTTPS server on loopback.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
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

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello over tls", "text/plain");
        });
        server_.server().Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        server_.server().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            res.set_content("late", "text/plain");
        });
        server_.Start();
        WebClient::Instance().SetCaFile(server_.certificate().certFile);
    }
    void TearDown() override {
        WebClient::Instance().AbortAll();
        WebClient::Instance().SetCaFile("");
        std::filesystem::remove_all(std::filesystem::path(server_.certificate().certFile).parent_path());
    }

    std::shared_ptr<WebRequest> Run(std::shared_ptr<WebRequest> request) {
        request->Send();
        EXPECT_TRUE(StepUntil(engine_, [&] { return request->isDone(); }));
        return request;
    }

    Tamsel::Engine::Engine engine_;
    // One certificate folder per process: ctest runs the cases side by side.
    LoopbackServer server_{(std::filesystem::temp_directory_path() / ("tamsel-web-test-" + std::to_string(::getpid()))).string()};
};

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
    EXPECT_EQ(WebClient::Instance().runningCount(), 0u);
}

TEST_F(WebRequestTest, PostSendsBodyAndContentType) {
    auto request = Run(WebRequest::Post(server_.url("/echo"), std::string("a\0b", 3), "application/octet-stream"));
    EXPECT_EQ(request->result(), WebResult::Success);
    EXPECT_EQ(request->text(), std::string("application/octet-stream|a\0b", 28));
}

TEST_F(WebRequestTest, FailuresCarryTheirKindStatusAndText) {
    struct Case {
        const char* name;
        std::string url;
        WebResult result;
        long status;
        const char* errorPart;
    };
    const int closedPort = ClosedLoopbackPort();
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

    auto trusted = WebRequest::Get(server_.url("/hello"));
    trusted->set_caFile(server_.certificate().certFile);
    EXPECT_EQ(Run(trusted)->result(), WebResult::Success);
}

TEST_F(WebRequestTest, TotalTimeOutEndsASlowRequest) {
    auto request = WebRequest::Get(server_.url("/slow"));
    request->set_timeout(0.2);
    Run(request);
    EXPECT_EQ(request->result(), WebResult::ConnectionError);
    EXPECT_NE(request->error().find("imed out"), std::string::npos) << request->error();
}

TEST_F(WebRequestTest, AbortEndsWithoutCallback) {
    auto request = WebRequest::Get(server_.url("/slow"));
    bool called = false;
    request->SetCompleted([&](WebRequest&) { called = true; });
    request->Send();
    engine_.Step(0.03f);
    request->Abort();
    EXPECT_EQ(request->result(), WebResult::Aborted);
    engine_.StepFrames(3, 0.03f);
    EXPECT_FALSE(called);
    EXPECT_EQ(WebClient::Instance().runningCount(), 0u);
}

}  // namespace
