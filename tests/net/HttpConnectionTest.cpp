// The direct request helper against the loopback gateway's direct road ("/tup/", the packet
// as the whole body without the multipart header): the packet on the wire, the console lines,
// return codes and broken replies, transport failures, a throwing handler, the byte form,
// stopping a routine, and HttpMgr's polling handle.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "net/HttpConnection.h"
#include "net/HttpEmptyTars.h"
#include "net/HttpMgr.h"
#include "platform/tars/Json.h"
#include "platform/tars/Tup.h"
#include "protocol/app/Services.h"
#include "protocol/shared/Identity.h"
#include "tests/net/NetFixture.h"

namespace Tamsel {
namespace {

using Engine::LogType;
using Testing::GatewayAnswer;
using tamsel::GetLatestConfigReq;
using tamsel::GetLatestConfigRsp;

// The record depends on the given number alone, so a test can build it a second time and compare
// the two as JSON with what the gateway received.
std::shared_ptr<GetLatestConfigReq> ConfigRequest(int configId) {
    auto req = std::make_shared<GetLatestConfigReq>();
    auto id = std::make_shared<tamsel::UserId>();
    id->uid(42);
    req->tId(id);
    req->configId(configId);
    req->confKey(std::string("room"));
    return req;
}

std::shared_ptr<GetLatestConfigRsp> Config(int id, std::string text) {
    auto rsp = std::make_shared<GetLatestConfigRsp>();
    rsp->lastestConfigId(id);
    rsp->config(std::move(text));
    return rsp;
}

class HttpConnectionTest : public Testing::NetFixture {
protected:
    // sURL is a static shared by the whole process. It is saved here and put back in the
    // destructor, so a test that points it at the loopback gateway does not change the address the
    // next one sees.
    HttpConnectionTest() : savedUrl_(HttpConnection::sURL) {}
    ~HttpConnectionTest() override {
        HttpConnection::sURL = savedUrl_;
        HttpMgr::DestroyInstanceForTesting();
    }

    // Starts the gateway and points the built-in address at its direct road.
    void StartDirectGateway() {
        StartGateway();
        HttpConnection::sURL = gateway.url("/tup/");
    }

    Engine::RoutineHandle Run(Engine::Routine routine) {
        // The helper takes over the routine; the handle is what a test needs to stop it early.
        return Common::CoroutineHelper::Instance()->StartCoroutine(std::move(routine));
    }

    // The handler captures the fixture, so the routine that holds it must end or be stopped before
    // the fixture goes away.
    HttpConnection::DoneHandler<GetLatestConfigRsp> NoteDone() {
        return [this](const std::shared_ptr<GetLatestConfigRsp>& rsp) {
            events.push_back("done");
            received = rsp;
        };
    }
    HttpConnection::ErrorHandler NoteError() {
        return [this](const HttpError& e) {
            events.push_back("error " + e.ToString());
            error = e;
        };
    }
    // Runs the routine until one of the handlers above has run.
    void RunToEnd(Engine::Routine routine) {
        Run(std::move(routine));
        // The wait ends as soon as there is an event, so events must be empty on entry; a test
        // that runs several routines clears it in between, or the wait would end at once on an old
        // entry.
        ASSERT_TRUE(StepUntil([&] { return !events.empty(); }));
        StepFrames(3);  // a second handler call would show here
    }

    // The lines keep their console order, so tests can compare the whole list and notice an extra
    // or missing line.
    std::vector<std::string> ConsoleLines(LogType type) const {
        std::vector<std::string> out;
        for (const auto& [t, text] : console.lines) {
            if (t == type) out.push_back(text);
        }
        return out;
    }

    // Null until NoteDone has run, just as error is empty until NoteError has; a test that runs
    // several cases resets both between them.
    std::shared_ptr<GetLatestConfigRsp> received;
    std::optional<HttpError> error;

private:
    std::string savedUrl_;
};

TEST_F(HttpConnectionTest, TheBuiltInAddressIsTheSettingsHostOverHttpsWithPathTup) {
    // The host is a macro that expands to a string literal and is joined with its neighbours at
    // compile time. The test leaves sURL alone, so it sees the built-in value.
    EXPECT_EQ(HttpConnection::sURL, "https://" TAMSEL_HTTP_CONNECTION_HOST "/tup/");
    EXPECT_EQ(HttpConnection::sServant, "tamselui");
}

TEST_F(HttpConnectionTest, GetLatestConfigPostsThePacketAloneAndHandsBackTheRecord) {
    gateway.Answer("getLatestConfig", GatewayAnswer::Reply(0, Config(9, "{\"a\":1}")));
    StartDirectGateway();
    RunToEnd(HttpConnection::getLatestConfig(ConfigRequest(3), NoteDone(), NoteError()));

    EXPECT_EQ(events, std::vector<std::string>{"done"});
    ASSERT_TRUE(received);
    // Records are compared through their JSON text, which covers their fields in one check and
    // prints readably on a mismatch.
    EXPECT_EQ(tamsel::tars::ToJson(*received), tamsel::tars::ToJson(*Config(9, "{\"a\":1}")));

    // The streamed part is evaluated only when the check fails, so the index is not used on an
    // empty list.
    EXPECT_TRUE(gateway.rejections().empty()) << gateway.rejections()[0];
    const auto calls = gateway.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].path, "/tup/");
    EXPECT_EQ(calls[0].contentType, "application/octet-stream");
    EXPECT_EQ(calls[0].func, "getLatestConfig");
    GetLatestConfigReq sent;
    // The gateway keeps the request record in its encoded form, so it is decoded here and compared
    // by content with a freshly built one.
    tamsel::tars::DecodeWrapped(calls[0].tReq, sent);
    EXPECT_EQ(tamsel::tars::ToJson(sent), tamsel::tars::ToJson(*ConfigRequest(3)));

    // The reply is the gateway's TUP packet; its size is the body's.
    tamsel::tars::TupPacket reply;
    reply.funcName = "getLatestConfig";
    reply.servantName = "tamselui";
    reply.PutInt32("", 0);
    reply.PutStruct("tRsp", *Config(9, "{\"a\":1}"));
    EXPECT_EQ(ConsoleLines(LogType::Log),
              (std::vector<std::string>{
                  "Api request function: getLatestConfig, progress: 1 result: Success",
                  "Api response of function: getLatestConfig, data size: " + std::to_string(reply.Encode().size()),
                  "Api response function: getLatestConfig, code: 0"}));
    EXPECT_TRUE(logs.empty()) << "the direct road writes to the engine console only";
}

// Every failure reaches `error` once, with the failure's message; only "Tars Error" carries a
// non-zero code. Each is also an error line on the console.
TEST_F(HttpConnectionTest, FailuresReachTheErrorHandlerOnceWithTheirMessage) {
    struct Case {
        const char* name;
        GatewayAnswer answer;
        std::string message;  // empty: any text, checked to be non-empty
        int code;
    };
    // An HTTP status ends up in the message with code 0, as in the row for 500, while the
    // gateway's return code 7003 is passed on as the error's code. Code 0 without a record is a
    // failure here because GetLatestConfigRsp is a class with content.
    const Case cases[] = {
        {"code 7003", GatewayAnswer::Reply(7003, Config(1, "x")), "Tars Error", 7003},
        {"code 0 without tRsp", GatewayAnswer::Reply(0), "Tars Error: Invalid Response!", 0},
        {"a body that is no packet", GatewayAnswer::Raw("not a packet"), "", 0},
        {"HTTP 500", GatewayAnswer::Status(500), "HTTP/1.1 500 error", 0},
        {"a dropped connection", GatewayAnswer::Dropped(), "", 0},
    };
    StartDirectGateway();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gateway.Answer("getLatestConfig", c.answer);
        // Old events would end RunToEnd at once, and old console lines would break the exact
        // comparison below, so both are emptied for each case.
        events.clear();
        error.reset();
        received.reset();
        console.lines.clear();
        RunToEnd(HttpConnection::getLatestConfig(ConfigRequest(1), NoteDone(), NoteError()));
        ASSERT_EQ(events.size(), 1u);
        ASSERT_TRUE(error);
        EXPECT_FALSE(received);
        if (!c.message.empty()) {
            EXPECT_EQ(error->Message, c.message);
        }
        EXPECT_FALSE(error->Message.empty());
        EXPECT_EQ(error->Code, c.code);
        // The console gets the same text as the handler, on exactly one line, so a failure logged
        // twice would fail here.
        EXPECT_EQ(ConsoleLines(LogType::Error), std::vector<std::string>{error->Message});
    }
    EXPECT_TRUE(logs.empty());
}

TEST_F(HttpConnectionTest, AnEmptyResponseClassGetsTheSharedEmptyRecord) {
    // The reply carries no record, which fails for GetLatestConfigRsp but is enough for
    // HttpEmptyTars.
    gateway.Answer("setMute", GatewayAnswer::Reply(0));
    StartDirectGateway();
    std::shared_ptr<HttpEmptyTars> got;
    Run(HttpConnection::Request<HttpEmptyTars>(
        "setMute", ConfigRequest(1), [&](const std::shared_ptr<HttpEmptyTars>& rsp) { got = rsp; }, NoteError()));
    // Waiting for either outcome lets a failure end the wait early; the comparison below then
    // reports it.
    ASSERT_TRUE(StepUntil([&] { return got != nullptr || error.has_value(); }));
    // The pointers are compared, not the contents: the handler gets the one shared object and not
    // a new empty record.
    EXPECT_EQ(got, HttpEmptyTars::Instance());
}

TEST_F(HttpConnectionTest, ADoneHandlerThatThrowsLeadsToOneErrorWithItsMessageAndCodeZero) {
    gateway.Answer("getLatestConfig", GatewayAnswer::Reply(0, Config(2, "y")));
    StartDirectGateway();
    RunToEnd(HttpConnection::getLatestConfig(
        ConfigRequest(1),
        [this](const std::shared_ptr<GetLatestConfigRsp>&) {
            // The event is noted before the throw, so the expected list shows that the done
            // handler ran first and the error handler after it.
            events.push_back("done");
            throw std::runtime_error("the handler broke");
        },
        NoteError()));
    EXPECT_EQ(events, (std::vector<std::string>{"done", "error HttpError message: the handler broke, code: 0"}));
    EXPECT_EQ(ConsoleLines(LogType::Error), std::vector<std::string>{"the handler broke"});
}

TEST_F(HttpConnectionTest, TheRoutineDoesNothingUntilItRunsAndAStoppedOneAbortsItsTransfer) {
    // The delay keeps the reply away long enough for the transfer to be stopped while it is still
    // running.
    gateway.Answer("getLatestConfig", GatewayAnswer::Reply(0, Config(2, "y")).After(800));
    StartDirectGateway();
    // Calling the function only builds the routine; the five frames that follow start no transfer,
    // because nobody has handed it to the coroutine helper.
    auto routine = HttpConnection::getLatestConfig(ConfigRequest(1), NoteDone(), NoteError());
    StepFrames(5);
    EXPECT_EQ(Web::WebClient::Instance().runningCount(), 0u);

    auto handle = Run(std::move(routine));
    // No frame lies between the start and this check, so the routine runs up to its first wait,
    // with the transfer begun, inside StartCoroutine.
    EXPECT_EQ(Web::WebClient::Instance().runningCount(), 1u);
    // The stop comes only after the gateway has seen the call, so it meets a request that is truly
    // under way.
    ASSERT_TRUE(StepUntil([&] { return !gateway.calls().empty(); }));
    Common::CoroutineHelper::Instance()->StopCoroutine(handle);
    // The count drops inside StopCoroutine, with no frame needed, and neither handler is told
    // about the stop.
    EXPECT_EQ(Web::WebClient::Instance().runningCount(), 0u);
    StepFrames(5);
    EXPECT_TRUE(events.empty());
}

TEST_F(HttpConnectionTest, ARequestRecordThatIsNoneFailsAtOnceAndPostsNothing) {
    StartDirectGateway();
    // Both template arguments are spelled out because the request type cannot be deduced from
    // nullptr.
    RunToEnd(HttpConnection::Request<GetLatestConfigRsp, GetLatestConfigReq>("getLatestConfig", nullptr, NoteDone(),
                                                                             NoteError()));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Code, 0);
    EXPECT_EQ(error->Message, "Api request function: getLatestConfig cannot be packed: the request record is none");
    EXPECT_TRUE(gateway.calls().empty());
}

TEST_F(HttpConnectionTest, TheByteFormPostsTheBytesAsTheyAreAndHandsBackTheBody) {
    gateway.Answer("getLatestConfig", GatewayAnswer::Reply(0, Config(4, "z")));
    StartDirectGateway();
    tamsel::tars::OutputStream packet;
    // The packet is built by hand with the servant, function and parameter names of the typed
    // form, so the gateway can answer it like a normal call.
    tamsel::tars::EncodeTupRequest(packet, "tamselui", "getLatestConfig", "tReq", *ConfigRequest(5));
    const auto bytes = packet.Bytes();

    std::optional<std::vector<uint8_t>> body;
    // The name given here appears in the console lines only; the gateway takes the function from
    // the bytes, which is why it still sees getLatestConfig below.
    Run(HttpConnection::Request(
        HttpConnection::sURL, "not used", "by hand", std::vector<uint8_t>(bytes.begin(), bytes.end()),
        [&](const std::vector<uint8_t>& b) { body = b; }, NoteError()));
    ASSERT_TRUE(StepUntil([&] { return body.has_value() || error.has_value(); }));
    ASSERT_TRUE(body);
    // The byte form hands over the body undecoded, so the test reads the return code and the
    // record from it itself.
    const auto reply = tamsel::tars::TupPacket::Parse(*body);
    EXPECT_EQ(reply.GetInt32(""), 0);
    GetLatestConfigRsp rsp;
    reply.GetStruct("tRsp", rsp);
    EXPECT_EQ(rsp.config(), "z");
    EXPECT_EQ(gateway.calls().at(0).func, "getLatestConfig");
    // There are two lines and not the typed form's three: the line with the return code is
    // missing, since this form does not look into the packet.
    EXPECT_EQ(
        ConsoleLines(LogType::Log),
        (std::vector<std::string>{"Api request function: by hand, progress: 1 result: Success",
                                  "Api response of function: by hand, data size: " + std::to_string(body->size())}));

    gateway.Answer("getLatestConfig", GatewayAnswer::Status(404));
    // Neither handler of the first request has added to events, so RunToEnd can be used here
    // without clearing it.
    RunToEnd(HttpConnection::Request(
        HttpConnection::sURL, "", "by hand", std::vector<uint8_t>(bytes.begin(), bytes.end()),
        [&](const std::vector<uint8_t>&) { events.push_back("done"); }, NoteError()));
    EXPECT_EQ(events, std::vector<std::string>{"error HttpError message: HTTP/1.1 404 error, code: 0"});
}

TEST_F(HttpConnectionTest, HttpMgrHandlesAreIncompleteUntilTheReplyHasBeenHandled) {
    gateway.Answer("getLatestConfig", GatewayAnswer::Reply(0, Config(6, "w")).After(100));
    StartDirectGateway();
    int successes = 0;
    int fails = 0;
    // The handle comes back at once and is meant to be polled; the two counters tell whether the
    // callbacks run, and how often.
    auto handle = HttpMgr::Instance().Request<GetLatestConfigRsp>(
        "getLatestConfig", ConfigRequest(1),
        [&](const std::shared_ptr<GetLatestConfigRsp>& rsp) {
            ++successes;
            EXPECT_EQ(rsp->config(), "w");
        },
        [&] { ++fails; });
    // The coroutine is already running by now, so an incomplete handle means the reply is still
    // awaited and not that the request has yet to start.
    EXPECT_FALSE(handle->IsComplete());
    EXPECT_TRUE(handle->coroutine.running());
    StepFrames(2);
    EXPECT_FALSE(handle->IsComplete());
    ASSERT_TRUE(StepUntil([&] { return handle->IsComplete(); }));
    EXPECT_TRUE(handle->IsSuccessful());
    ASSERT_TRUE(handle->result);
    // The record stays on the handle after the callback, so a caller that only polls can read it
    // there.
    EXPECT_EQ(handle->result->lastestConfigId(), 6);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(fails, 0);

    // A failure: complete, not successful, `fail` once; and so is a `success` that throws.
    gateway.Answer("getLatestConfig", GatewayAnswer::Reply(7003));
    // An empty success callback is accepted. The failure leaves the handle complete but without a
    // result, so callers need to check IsSuccessful and not just IsComplete.
    auto failed =
        HttpMgr::Instance().Request<GetLatestConfigRsp>("getLatestConfig", ConfigRequest(1), {}, [&] { ++fails; });
    ASSERT_TRUE(StepUntil([&] { return failed->IsComplete(); }));
    EXPECT_FALSE(failed->IsSuccessful());
    EXPECT_FALSE(failed->result);
    EXPECT_EQ(fails, 1);

    gateway.Answer("getLatestConfig", GatewayAnswer::Reply(0, Config(6, "w")));
    // The reply itself is good here, yet the exception from the callback turns the outcome into a
    // failure and the fail count goes from 1 to 2.
    auto thrown = HttpMgr::Instance().Request<GetLatestConfigRsp>(
        "getLatestConfig", ConfigRequest(1), [](const auto&) { throw std::runtime_error("no"); }, [&] { ++fails; });
    ASSERT_TRUE(StepUntil([&] { return thrown->IsComplete(); }));
    EXPECT_FALSE(thrown->IsSuccessful());
    EXPECT_EQ(fails, 2);
}

}  // namespace
}  // namespace Tamsel
