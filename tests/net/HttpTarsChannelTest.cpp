// Gateway calls against the loopback gateway: the packet on the wire, return codes, broken
// replies, transport failures, the cap of 5 in flight and the reply size cap.
#include <gtest/gtest.h>

#include "core/cipher/ArgumentException.h"
#include "net/HttpEmptyTars.h"
#include "net/HttpTarsChannel.h"
#include "net/HttpTarsDefine.h"
#include "platform/tars/Json.h"
#include "platform/tars/Tup.h"
#include "protocol/rooms/LiveRooms.h"
#include "protocol/shared/Identity.h"
#include "tests/net/NetFixture.h"
#include "tests/support/Ports.h"

namespace Tamsel {
namespace {

using Testing::GatewayAnswer;
using Testing::LogLine;
using tamsel::GetRoomById;
using tamsel::LiveRoom;

// The user is fixed and only the room id varies, so a test can rebuild a request and compare it as
// JSON with what the gateway received.
std::shared_ptr<GetRoomById> RoomRequest(int64_t roomId) {
    auto req = std::make_shared<GetRoomById>();
    auto id = std::make_shared<tamsel::UserId>();
    id->uid(42);
    id->token(std::string("t"));
    req->tId(id);
    req->roomId(roomId);
    return req;
}

std::shared_ptr<LiveRoom> Room(int64_t id, std::string name) {
    auto room = std::make_shared<LiveRoom>();
    room->id(id);
    room->name(std::move(name));
    return room;
}

class HttpTarsChannelTest : public Testing::NetFixture {
protected:
    std::unique_ptr<HttpTarsChannel> MakeChannel(std::string url) {
        // The broadcast callback writes to the same list as the handlers in Call, so the order of
        // broadcast and handler can be checked from events alone.
        return std::make_unique<HttpTarsChannel>(
            [this](const std::shared_ptr<HttpTars>& call) {
                events.push_back("broadcast " + std::to_string(call->funcId) + " code " +
                                 std::to_string(call->errorCode()));
            },
            std::move(url), "tamselui");
    }

    // Sends one call and steps until one of its handlers has run; notes both in `events`.
    void Call(HttpTarsChannel& channel, const std::shared_ptr<HttpTars>& call) {
        // An earlier Call leaves the flag true, and without this reset the wait below would end
        // before the new call had an outcome.
        done_ = false;
        channel.Send(
            call,
            [this](const std::shared_ptr<HttpTars>& c) {
                events.push_back("handler code " + std::to_string(c->errorCode()));
                done_ = true;
            },
            [this](const HttpError& e) {
                events.push_back("error " + e.Message + " (" + std::to_string(e.Code) + ")");
                // The error stays set after a later successful call, so a test that runs several
                // cases resets it itself.
                error = e;
                done_ = true;
            });
        ASSERT_TRUE(StepUntil([&] { return done_; }));
    }

    // The call names LiveRoom as its response class, and "mine" is a mark of the caller that
    // should come through the channel unchanged.
    std::shared_ptr<HttpTars> RoomCall(int64_t roomId = 7) {
        return std::make_shared<HttpTars>(HttpTarsDefine::getRoomById, RoomRequest(roomId), RecordClass::Of<LiveRoom>(),
                                          "mine");
    }

    std::optional<HttpError> error;

private:
    bool done_ = false;
};

TEST_F(HttpTarsChannelTest, TheCallGoesOutAsTheGatewayExpectsAndItsReplyIsRead) {
    // Answers are registered by function name, so the names the client puts into its packets
    // decide which of them it gets.
    gateway.Answer("getRoomById", GatewayAnswer::Reply(0, Room(7, "Hall")));
    gateway.Answer("getLastestConfig", GatewayAnswer::Reply(0));
    gateway.Answer("123", GatewayAnswer::Reply(0));
    StartGateway();
    auto channel = MakeChannel(gateway.url());
    EXPECT_EQ(channel->MaxRequestCount, 5);
    EXPECT_EQ(channel->Timeout, 30);
    EXPECT_EQ(channel->TAG, "HttpTarsChannel");

    auto call = RoomCall();
    Call(*channel, call);
    // 99901000 is the funcId of getRoomById as the broadcast callback prints it; the broadcast
    // comes before the caller's own handler.
    EXPECT_EQ(events, (std::vector<std::string>{"broadcast 99901000 code 0", "handler code 0"}));
    ASSERT_TRUE(call->rspTars);
    EXPECT_EQ(tamsel::tars::ToJson(*call->rspTars), tamsel::tars::ToJson(*Room(7, "Hall")));
    EXPECT_EQ(call->flag, "mine");
    EXPECT_EQ(CountLogs({2, "HttpTars", "Response function: getRoomById, code: 0"}), 1);

    // These two calls name no response class, so a bare code 0 is a full reply for them.
    Call(*channel, std::make_shared<HttpTars>(HttpTarsDefine::getLastestConfig, RoomRequest(1), ""));
    // 123 stands for no named function here, so the packet carries the number as text, as the
    // third recorded call shows.
    Call(*channel, std::make_shared<HttpTars>(123, RoomRequest(1), ""));

    // The index after the stream operator is evaluated only on failure, so an empty list is not
    // read.
    EXPECT_TRUE(gateway.rejections().empty()) << gateway.rejections()[0];
    const auto calls = gateway.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].func, "getRoomById");
    EXPECT_EQ(calls[1].func, "getLastestConfig");
    EXPECT_EQ(calls[2].func, "123");
    EXPECT_EQ(calls[0].requestId, 0);
    auto sent = std::make_shared<GetRoomById>();
    // The recorded request is still encoded; decoding it and comparing the JSON checks what really
    // went over the wire.
    tamsel::tars::DecodeWrapped(calls[0].tReq, *sent);
    EXPECT_EQ(tamsel::tars::ToJson(*sent), tamsel::tars::ToJson(*RoomRequest(7)));
}

// Whatever the code, the call is broadcast and then handed to the caller's handler; only
// code 0 reads a response record, and two codes show a toast keyed by the code's name.
TEST_F(HttpTarsChannelTest, ReturnCodesAreLoggedToastedBroadcastAndHandled) {
    struct Case {
        int code;
        std::vector<std::string> events;
        std::vector<std::string> errorLines;
    };
    // A code with a known name is logged as number and name, as in 7003->kDRC_NOT_FRIEND, while
    // one without a name repeats its number, as in 6004->6004. Having a name is not enough for a
    // toast: 7003 has one and shows none.
    const Case cases[] = {
        {0, {"broadcast 99901000 code 0", "handler code 0"}, {}},
        {6007,
         {"toast kDRC_BAN_IN_ROOM", "broadcast 99901000 code 6007", "handler code 6007"},
         {"Tars Error: response function: getRoomById, code: 6007->kDRC_BAN_IN_ROOM"}},
        {6009,
         {"toast kDRC_ROOM_NOT_ALIVE", "broadcast 99901000 code 6009", "handler code 6009"},
         {"Tars Error: response function: getRoomById, code: 6009->kDRC_ROOM_NOT_ALIVE"}},
        {7003,
         {"broadcast 99901000 code 7003", "handler code 7003"},
         {"Tars Error: response function: getRoomById, code: 7003->kDRC_NOT_FRIEND"}},
        {6004,
         {"broadcast 99901000 code 6004", "handler code 6004"},
         {"Tars Error: response function: getRoomById, code: 6004->6004"}},
    };
    StartGateway();
    auto channel = MakeChannel(gateway.url());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Both lists are compared as a whole, so entries from the case before have to go.
        events.clear();
        logs.clear();
        // A record under "tRsp" too: a non-zero code never reads it.
        gateway.Answer("getRoomById", GatewayAnswer::Reply(c.code, Room(7, "Hall")));
        auto call = RoomCall();
        Call(*channel, call);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(LogsAt(5, "HttpTars"), c.errorLines);
        EXPECT_EQ(call->errorCode(), c.code);
        // The gateway sent a record in each case, so a filled rspTars for code 0 alone shows that
        // the code is looked at first.
        EXPECT_EQ(static_cast<bool>(call->rspTars), c.code == 0);
    }
}

TEST_F(HttpTarsChannelTest, ToastTitlesComeFromTheLocalisedTexts) {
    // The hook gets the code's name as its key, and what it returns is shown as the toast.
    HttpTarsHooks::getStr = [](const std::string& key) { return "text of " + key; };
    gateway.Answer("getRoomById", GatewayAnswer::Reply(6009));
    StartGateway();
    auto channel = MakeChannel(gateway.url());
    Call(*channel, RoomCall());
    // The toast is the first event, ahead of the broadcast and the handler.
    EXPECT_EQ(events[0], "toast text of kDRC_ROOM_NOT_ALIVE");
}

TEST_F(HttpTarsChannelTest, RepliesThatDoNotReadStillReachBroadcastAndHandler) {
    // This packet has a proper record but no return code, so reading it fails although its bytes
    // are a valid packet.
    tamsel::tars::TupPacket noCode;
    noCode.PutStruct("tRsp", *Room(1, "x"));
    const auto noCodeBytes = noCode.Encode();
    tamsel::tars::TupPacket badRsp;  // "tRsp" holds an int, not a record
    badRsp.PutInt32("", 0);
    badRsp.PutInt32("tRsp", 5);
    const auto badRspBytes = badRsp.Encode();
    struct Case {
        const char* what;
        GatewayAnswer answer;
        int errorCode;
        const char* errorLine;  // the start of the one error line
    };
    // A missing record keeps the gateway's code 0, so handlers cannot tell success by the code
    // alone and have to look at rspTars as well. The other three cases fail while the packet is
    // being read, and the call's code becomes 1.
    const Case cases[] = {
        {"code 0 without tRsp", GatewayAnswer::Reply(0), 0,
         "Tars Error: Invalid Response! response function: getRoomById, response data cannot decode to "
         "Class:tamsel::LiveRoom"},
        {"a three-byte body", GatewayAnswer::Raw(std::string("\x01\x02\x03", 3)), 1, "Tars Exception: "},
        {"no return code", GatewayAnswer::Raw(std::string(noCodeBytes.begin(), noCodeBytes.end())), 1,
         "Tars Exception: "},
        {"tRsp that is not a record", GatewayAnswer::Raw(std::string(badRspBytes.begin(), badRspBytes.end())), 1,
         "Tars Exception: "},
    };
    StartGateway();
    auto channel = MakeChannel(gateway.url());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        logs.clear();
        gateway.Answer("getRoomById", c.answer);
        auto call = RoomCall();
        Call(*channel, call);
        // No reply that arrives is swallowed: an unreadable one still gives one broadcast and one
        // handler call, both with the code the call ended up with.
        EXPECT_EQ(events, (std::vector<std::string>{"broadcast 99901000 code " + std::to_string(c.errorCode),
                                                    "handler code " + std::to_string(c.errorCode)}));
        EXPECT_EQ(call->errorCode(), c.errorCode);
        EXPECT_FALSE(call->rspTars);
        const auto lines = LogsAt(5, "HttpTars");
        ASSERT_EQ(lines.size(), 1u);
        // The error line has to begin with the expected text; for exceptions only the prefix is
        // fixed and the decoder's own message follows it.
        EXPECT_EQ(lines[0].rfind(c.errorLine, 0), 0u) << lines[0];
        EXPECT_GT(lines[0].size(), std::string(c.errorLine).size() - 1);
    }
}

TEST_F(HttpTarsChannelTest, ACallWithoutResponseClassGetsTheSharedEmptyRecord) {
    gateway.Answer("offSeat", GatewayAnswer::Reply(0));
    StartGateway();
    auto channel = MakeChannel(gateway.url());
    // The call is built without a response class, which makes a reply without a record valid,
    // while the same reply to a LiveRoom call logs an error.
    auto call = std::make_shared<HttpTars>(HttpTarsDefine::offSeat, RoomRequest(1), "");
    Call(*channel, call);
    // Pointers are compared because the result is the one shared empty object, not a fresh one for
    // this call.
    EXPECT_EQ(call->rspTars, HttpEmptyTars::Instance());
    EXPECT_EQ(call->errorCode(), 0);
    EXPECT_TRUE(LogsAt(5, "HttpTars").empty());
}

// Transport failures reach only the error handler, with code 0: no broadcast, no handler.
TEST_F(HttpTarsChannelTest, TransportFailuresReachOnlyTheErrorHandler) {
    // A second gateway in a folder of its own answers the same function. Its address is reachable,
    // so the call to it can fail only over the certificate.
    Testing::LoopbackGateway stranger{Testing::UniqueFolder("tamsel-net-stranger")};
    stranger.Answer("getRoomById", GatewayAnswer::Reply(0));
    stranger.Start();  // its certificate is not in the CA file
    gateway.Answer("getRoomById", GatewayAnswer::Reply(0));
    gateway.Answer("getUserInfoById", GatewayAnswer::Status(500));
    // The delay is longer than the Timeout of 1 set below, so the client gives up before the reply
    // comes.
    gateway.Answer("setMute", GatewayAnswer::Reply(0).After(2500));
    gateway.Answer("offSeat", GatewayAnswer::Dropped());
    StartGateway();
    const std::string refused = "https://127.0.0.1:" + std::to_string(Testing::ClosedLoopbackPort()) + "/tup";
    struct Case {
        const char* what;
        std::string url;
        int func;
        const char* messagePart;
    };
    // The part "imed out" leaves out the first letter, so it matches with or without a capital. An
    // empty part accepts any message, for failures whose text comes from the transport.
    const Case cases[] = {
        {"HTTP 500", gateway.url(), HttpTarsDefine::getUserInfoById, "500"},
        {"a refused port", refused, HttpTarsDefine::getRoomById, ""},
        {"the time-out", gateway.url(), HttpTarsDefine::setMute, "imed out"},
        {"a dropped connection", gateway.url(), HttpTarsDefine::offSeat, ""},
        {"a certificate the CA file does not trust", stranger.url(), HttpTarsDefine::getRoomById, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        logs.clear();
        error.reset();
        // The address is fixed when a channel is made, so each case gets its own channel, which
        // also keeps requests of one case out of the next.
        auto channel = MakeChannel(c.url);
        channel->Timeout = 1;
        auto call = std::make_shared<HttpTars>(c.func, RoomRequest(1), RecordClass::Of<LiveRoom>(), "");
        Call(*channel, call);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->Code, 0);
        EXPECT_NE(error->Message, "");
        EXPECT_NE(error->Message.find(c.messagePart), std::string::npos) << error->Message;
        EXPECT_EQ(events.size(), 1u) << "only the error handler";
        EXPECT_EQ(LogsAt(5, "HttpTarsChannel"),
                  (std::vector<std::string>{"HttpTarsChannel.Receive Error: " + error->Message}));
        // The call's own code stays 0 as well, so a transport failure is recognised by the error
        // handler running and not by errorCode.
        EXPECT_EQ(call->errorCode(), 0);
    }
    EXPECT_TRUE(stranger.calls().empty()) << "the untrusted server never saw the call";
}

TEST_F(HttpTarsChannelTest, AtMostFiveCallsAreInFlight) {
    // The delay keeps the first five calls open while the test looks at both lists and checks that
    // the gateway has seen no sixth.
    gateway.Answer("getRoomById", GatewayAnswer::Reply(0, Room(1, "r")).After(300));
    StartGateway();
    auto channel = MakeChannel(gateway.url());
    int handled = 0;
    for (int i = 0; i < 8; ++i)
        channel->Send(
            RoomCall(i), [&](const std::shared_ptr<HttpTars>&) { ++handled; }, nullptr);
    // Calls 0 to 4 start inside Send and 5 to 7 wait, before any frame has run.
    EXPECT_EQ(channel->InFlight().size(), 5u);
    EXPECT_EQ(channel->Waiting().size(), 3u);
    ASSERT_TRUE(StepUntil([&] { return gateway.calls().size() == 5; }));
    StepFrames(3);
    EXPECT_EQ(gateway.calls().size(), 5u) << "the sixth waits until one is done";
    size_t mostInFlight = 0;
    ASSERT_TRUE(StepUntil([&] {
        // The condition is evaluated again and again while stepping, so it doubles as a probe for
        // the highest number of running calls until all eight are handled.
        mostInFlight = std::max(mostInFlight, channel->InFlight().size());
        return handled == 8;
    }));
    EXPECT_EQ(mostInFlight, 5u);
    // The gateway's own count confirms the cap from the other side, where a request the client had
    // forgotten would still be counted.
    EXPECT_EQ(gateway.maxInFlight(), 5);
    EXPECT_TRUE(gateway.rejections().empty());
}

TEST_F(HttpTarsChannelTest, ACallWithoutRequestRecordIsRefusedAndNothingQueued) {
    StartGateway();
    auto channel = MakeChannel(gateway.url());
    auto call = std::make_shared<HttpTars>(HttpTarsDefine::getRoomById, nullptr, RecordClass::Of<LiveRoom>(), "");
    // The exception comes out of Send itself, so the caller learns of it directly and neither
    // handler is involved.
    EXPECT_THROW(channel->Send(call, nullptr, nullptr), Common::ArgumentException);
    EXPECT_THROW(channel->Send(std::shared_ptr<HttpTars>(), nullptr, nullptr), Common::ArgumentException);
    EXPECT_TRUE(channel->InFlight().empty());
    EXPECT_TRUE(channel->Waiting().empty());

    // A closed channel drops every call silently, packable or not.
    channel->Close();
    // The very call that threw above is now dropped without an exception, so the closed state is
    // checked before the call is packed.
    channel->Send(call, nullptr, nullptr);
    channel->Send(
        RoomCall(), [&](const std::shared_ptr<HttpTars>&) { events.push_back("handler"); },
        [&](const HttpError&) { events.push_back("error"); });
    StepFrames(10);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(gateway.calls().empty());
}

// Gateway replies are capped (16 MiB unless set); the cap holds for announced and for
// chunked bodies, and a reply above it is a transport failure.
TEST_F(HttpTarsChannelTest, AReplyAboveTheCapIsATransportFailure) {
    // The name alone is 16 MiB plus one byte, 16777217 in all, so the reply is above the cap
    // whatever the rest of the packet adds.
    gateway.Answer("getRoomById", GatewayAnswer::Reply(0, Room(1, std::string((size_t{16} << 20) + 1, 'n'))));
    gateway.http().Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
        // The body goes out in five pieces of 1000 bytes: at offset 4000 the sum reaches 5000 and
        // the provider ends it. Chunked sending announces no total, so the client can find the
        // excess only by counting what arrives.
        res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
            const std::string piece(1000, 'c');
            sink.write(piece.data(), piece.size());
            if (offset + piece.size() >= 5000) sink.done();
            return true;
        });
    });
    StartGateway();
    auto channel = MakeChannel(gateway.url());
    // The default is 16777216, the number that the error message below repeats.
    EXPECT_EQ(channel->MaxReplyBytes, int64_t{16} << 20);
    Call(*channel, RoomCall());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Message, "Response larger than 16777216 bytes");
    EXPECT_EQ(events.size(), 1u);

    auto chunked = Web::WebRequest::Get(gateway.url("/chunked"));
    // Two pieces, 2000 bytes, fit under this limit and the third takes the sum to 3000, so the
    // request fails in the middle of the body.
    chunked->set_maxResponseBytes(2500);
    chunked->Send();
    ASSERT_TRUE(StepUntil([&] { return chunked->isDone(); }));
    EXPECT_EQ(chunked->result(), Web::WebResult::ConnectionError);
    EXPECT_EQ(chunked->error(), "Response larger than 2500 bytes");
    // Whatever part of the body was kept before the failure must not be larger than the limit.
    EXPECT_LE(chunked->text().size(), 2500u);
}

TEST_F(HttpTarsChannelTest, AThrowingResponseHandlerIsLoggedAndTheNextCallsGoOn) {
    gateway.Answer("getRoomById", GatewayAnswer::Reply(0, Room(1, "r")));
    StartGateway();
    auto channel = MakeChannel(gateway.url());
    // The exception is thrown while the reply is being handled, not in Send, so it must be caught
    // in the channel's poll for the second call to get its turn.
    channel->Send(
        RoomCall(), [](const std::shared_ptr<HttpTars>&) { throw std::runtime_error("script failed"); }, nullptr);
    Call(*channel, RoomCall());
    // The logged text names HttpTarsChannel and not the plain HttpChannel, so the console tells
    // which kind of channel ran the failing handler.
    EXPECT_EQ(console.Count(Engine::LogType::Exception, "script failed\n  at Tamsel::HttpTarsChannel.Receive ()"), 1);
    // The call whose handler threw has left the list too, so it does not go on holding one of the
    // five places.
    EXPECT_TRUE(channel->InFlight().empty());
}

}  // namespace
}  // namespace Tamsel
