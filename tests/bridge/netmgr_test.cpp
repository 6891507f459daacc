// The network manager as the host app and the loopback gateway see it: its construction calls
// in order and what it switches on (log lines and exceptions to the host), the gateway address
// and its fallback, the routing of records to the gateway or the host, the broadcasts of replies
// and pushes, the toast hook and the temporary user record.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bridge/CallNativeChannel.h"
#include "bridge/TamselNetConfig.h"
#include "bridge/TamselPackConvter.h"
#include "core/cipher/ArgumentException.h"
#include "core/events/EventCenter.h"
#include "net/HttpTarsDefine.h"
#include "platform/engine/Console.h"
#include "platform/host/Base64.h"
#include "platform/host/InProcessHost.h"
#include "platform/tars/TarsStruct.h"
#include "protocol/longconn/Events.h"
#include "protocol/longconn/Requests.h"
#include "protocol/rooms/LiveRooms.h"
#include "tests/bridge/CallTable.h"
#include "tests/bridge/NetMgrFixture.h"

namespace Tamsel {
namespace {

using Common::EventCenter;
using Common::UnityLogHelper;
using Java::JavaValue;
using Testing::GatewayAnswer;
using Testing::LogCall;

// Runs the network manager between a scripted host and a local gateway, and checks which side each
// record reaches and what comes back. RoomCall builds the gateway request used throughout and Room
// the matching reply. Scripted answers have to be in place before the first NetMgr::Instance(),
// because construction reads the gateway address. Replies and pushes arrive through the main loop,
// so the tests step the engine before they look at results.
std::shared_ptr<HttpTars> RoomCall(int64_t roomId) {
    auto request = std::make_shared<tamsel::GetRoomById>();
    request->roomId(roomId);
    return std::make_shared<HttpTars>(HttpTarsDefine::getRoomById, request, RecordClass::Of<tamsel::LiveRoom>(), "");
}

std::shared_ptr<tamsel::LiveRoom> Room(int64_t id, const std::string& name) {
    auto room = std::make_shared<tamsel::LiveRoom>();
    room->id(id);
    room->name(name);
    return room;
}

// Adds nothing to the shared fixture and only gives these tests a suite name of their own.
class NetMgrTest : public Testing::NetMgrFixture {};

TEST_F(NetMgrTest, ConstructionAnnouncesThenRegistersThenAsksForTheGatewayAndSwitchesOnTheHostLog) {
    AnswerSceneConfigs({{"kSceneConfigsKey_HttpUrl", "https://gateway.example/tup"}});
    // Starts as true so that the check below also fails if getSceneConfigs is never called. The
    // hook looks at the moment of that call, when neither NetMgr nor INetMgr may yet give out the
    // half-built manager.
    bool storedDuringConstruction = true;
    host.channel()->OnCall([&](const Java::RecordedCall& call, const JavaValue&) {
        if (call.method == "getSceneConfigs") storedDuringConstruction = NetMgr::Exist() || INetMgr::Existing();
    });

    // Forwarding to the host is switched on by the construction, so this line stays in the console
    // only. It is not sent on later either, as the exact log lists below show.
    UnityLogHelper::Info("before the network manager");
    EXPECT_TRUE(HostCalls().empty());
    EXPECT_FALSE(NetMgr::Exist());

    NetMgr& netMgr = NetMgr::Instance();
    EXPECT_FALSE(storedDuringConstruction);
    EXPECT_TRUE(NetMgr::Exist());
    EXPECT_EQ(INetMgr::Existing(), &netMgr);
    // A copy taken before any further logging, so calls[3] can serve again below as the first
    // entry of the log list.
    const std::vector<std::string> calls = HostCalls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0], Testing::RegisteredPackets());
    EXPECT_EQ(calls[1], "onRegisterAndroidJavaProxy(AndroidJavaProxyListener proxy)");
    EXPECT_EQ(calls[2], "getSceneConfigs(String \"\")");
    // The configuration dump is the first line the host hears.
    EXPECT_EQ(calls[3],
              LogCall(2, "Unity", "getSceneConfigs ( kSceneConfigsKey_HttpUrl : https://gateway.example/tup)"));
    EXPECT_EQ(netMgr.httpChannel().url, "https://gateway.example/tup");
    EXPECT_EQ(netMgr.httpChannel().servantName, "tamselui");
    EXPECT_EQ(&NetMgr::Instance(), &netMgr);

    UnityLogHelper::Info("after the network manager");
    UnityLogHelper::Warn("Bridge", "a warning");
    // The first number is the log level the host receives: 3 for information, 4 for a warning.
    // Info without a tag uses UnityInfo, while Warn here passes its own tag.
    EXPECT_EQ(HostCalls("onUnityLog"),
              (std::vector<std::string>{calls[3], LogCall(3, "UnityInfo", "after the network manager"),
                                        LogCall(4, "Bridge", "a warning")}));
    EXPECT_EQ(console.Count(Engine::LogType::Log, "before the network manager"), 1);

    // Engine exceptions now reach the host, once each.
    Engine::Console::LogException("boom", "at Frame");
    // Message and stack reach the host as one text joined by a line break, at level 6.
    EXPECT_EQ(HostCalls("onUnityLog").back(),
              "onUnityLog(int 6, String \"Unity exception\", String \"boom\\nat Frame\")");
    // Three lines were there before the exception, so four means it was forwarded once and not a
    // second time by another route.
    EXPECT_EQ(HostCalls("onUnityLog").size(), 4u);
}

TEST_F(NetMgrTest, WithoutTheGatewayAddressOneErrorAndTheBuiltInTestGateway) {
    // The answer is valid but lacks the gateway key, which separates this case from an answer that
    // cannot be read. The error is logged after forwarding is switched on, so the host hears it as
    // well.
    AnswerSceneConfigs({{"kSceneConfigsKey_WebUrl", "https://web.example"}});
    NetMgr& netMgr = NetMgr::Instance();
    EXPECT_EQ(HostCalls("onUnityLog").back(), LogCall(5, "UnityInfo", NetMgr::kMissingHttpUrl));
    EXPECT_EQ(std::string(NetMgr::kMissingHttpUrl), "Error:未能从原生拿到 TamselCallInfo.kSceneConfigsKey_HttpUrl！");
    EXPECT_EQ(console.Count(Engine::LogType::Error, NetMgr::kMissingHttpUrl), 1);
    EXPECT_EQ(std::string(TamselNetConfig::HttpTestURL), "https://localhost/tup");
    EXPECT_EQ(netMgr.httpChannel().url, TamselNetConfig::HttpTestURL);

    // The first call goes there (nothing answers on this machine's port 443 in the tests).
    const auto call = RoomCall(7);
    // httpChannel() gives only const access, and building a request needs a channel that can be
    // changed, hence the cast. The request is built here to read its address and is not sent.
    EXPECT_EQ(const_cast<HttpTarsChannel&>(netMgr.httpChannel()).CreateUnityWebRequest(*call)->url(),
              "https://localhost/tup");
    int errors = 0, replies = 0, broadcasts = 0;
    EventCenter::AddListener(HttpTarsDefine::getRoomById, Common::Delegate<std::shared_ptr<HttpTars>>(
                                                              [&](const std::shared_ptr<HttpTars>&) { ++broadcasts; }));
    // Only an error with code 0 is counted. One with another code would leave the sum at 0, and
    // the wait below would then fail.
    netMgr.Send(
        call, [&](const std::shared_ptr<HttpTars>&) { ++replies; }, [&](const HttpError& e) { errors += e.Code == 0; });
    ASSERT_TRUE(StepUntil([&] { return errors + replies > 0; }, 3000));
    EXPECT_EQ(errors, 1);
    // A call that gets no answer ends in the error handler alone, with neither the reply handler
    // nor a broadcast.
    EXPECT_EQ(replies + broadcasts, 0);
}

TEST_F(NetMgrTest, AnUnreadableAnswerCountsAsNoGatewayAddressAndTheManagerStands) {
    struct Case {
        const char* name;
        std::function<void(Testing::InProcessScriptedHost&)> script;
        std::string cause;
    };
    // The first answer fails in the host call itself, the second in parsing the text. Both must
    // end in the same fallback address.
    const Case cases[] = {
        {"the host throws",
         [](Testing::InProcessScriptedHost& h) {
             h.Fail("getSceneConfigs", "java.lang.IllegalStateException", "no scene");
         },
         "getSceneConfigs failed: java.lang.IllegalStateException: no scene"},
        {"not JSON", [](Testing::InProcessScriptedHost& h) { h.Answer("getSceneConfigs", JavaValue::String("{oops")); },
         "getSceneConfigs failed: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.Clear();
        c.script(host);
        NetMgr& netMgr = NetMgr::Instance();
        EXPECT_EQ(netMgr.httpChannel().url, TamselNetConfig::HttpTestURL);
        const auto logs = HostCalls("onUnityLog");
        ASSERT_GE(logs.size(), 2u);
        // Cutting the last two characters, the closing quote and bracket, turns the expected call
        // into a prefix. The JSON case can then name just the start of its message and accept
        // whatever detail the parser adds.
        const std::string cause = LogCall(5, "UnityInfo", c.cause);
        // Two lines are expected in this order: the cause, then the missing address. The size
        // check above keeps the index from running below zero.
        EXPECT_TRUE(logs[logs.size() - 2].starts_with(cause.substr(0, cause.size() - 2))) << logs[logs.size() - 2];
        EXPECT_EQ(logs.back(), LogCall(5, "UnityInfo", NetMgr::kMissingHttpUrl));
        // Shows that the failed read did not cut construction short and that the log route to the
        // host still works.
        UnityLogHelper::Info("still forwarded");
        EXPECT_EQ(HostCalls("onUnityLog").back(), LogCall(3, "UnityInfo", "still forwarded"));
        // Drops the manager so that the next case constructs a new one and reads its own scripted
        // answer.
        NetMgr::ResetForTesting();
    }
}

TEST_F(NetMgrTest, GatewayCallsGoToTheGatewayAndOtherRecordsToTheHostNeverBoth) {
    gateway.Answer("getRoomById", GatewayAnswer::Reply(0, Room(7, "Hall")));
    StartGateway();
    AnswerGateway();
    tamsel::PlenthId sender;
    sender.lUserid(10001);
    host.Answer("getPlenthId", JavaValue::String(Base64::Encode(tamsel::tars::EncodeBare(sender))));
    NetMgr& netMgr = NetMgr::Instance();
    // Removes the construction calls, so the counts below cover only what the Send calls cause.
    host.channel()->ClearCalls();

    // A class derived from HttpTars is a gateway call too.
    struct TaggedCall : HttpTars {
        using HttpTars::HttpTars;
    };
    std::vector<std::string> order;
    EventCenter::AddListener(HttpTarsDefine::getRoomById,
                             Common::Delegate<std::shared_ptr<HttpTars>>([&](const std::shared_ptr<HttpTars>& call) {
                                 order.push_back("broadcast " + std::to_string(call->errorCode()) + " " +
                                                 tamsel::tars::ToJson(*call->rspTars));
                             }));
    const auto plain = RoomCall(7);
    auto tagged = std::make_shared<TaggedCall>(HttpTarsDefine::getRoomById, plain->reqTars,
                                               RecordClass::Of<tamsel::LiveRoom>(), "tagged");
    // The cast gives both elements the same static type, which the braced list needs. Send
    // therefore has to recognise the derived call by its actual type.
    for (const auto& call : {plain, std::static_pointer_cast<HttpTars>(tagged)}) {
        const size_t before = order.size();
        netMgr.Send(
            call, [&](const std::shared_ptr<HttpTars>& reply) { order.push_back("reply " + reply->flag); },
            [&](const HttpError& e) { order.push_back("error " + e.ToString()); });
        // Each call adds two entries, its broadcast and its reply. Waiting for both before the
        // next Send keeps the two calls from mixing in the list.
        ASSERT_TRUE(StepUntil([&] { return order.size() >= before + 2; }));
    }
    const std::string room = "broadcast 0 " + tamsel::tars::ToJson(*Room(7, "Hall"));
    // The broadcast comes before the caller's own handler. The flag comes back unchanged, empty
    // for the plain call and tagged for the derived one.
    EXPECT_EQ(order, (std::vector<std::string>{room, "reply ", room, "reply tagged"}));
    EXPECT_EQ(gateway.calls().size(), 2u);
    EXPECT_TRUE(HostCalls("onUnityWssMessage").empty());

    // A long-connection request: one frame to the host, no gateway call, no handler.
    tamsel::TSendIMMessageReq message;
    message.toUid(10002);
    // Copied before the Send, because wrapping advances the shared counter. The frame must carry
    // exactly the next value.
    const int32_t sequence = TamselPackConvter::sSequence;
    auto request = std::make_shared<tamsel::TSendIMMessageReq>(message);
    int handlers = 0;
    netMgr.Send(
        request, [&](const std::shared_ptr<HttpTars>&) { ++handlers; }, [&](const HttpError&) { ++handlers; });
    const auto frames = HostCalls("onUnityWssMessage");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(HostCalls("getPlenthId").size(), 1u);
    // Takes the text between the first and the last quote. With quotes at 25 and 30 this is
    // substr(26, 4). Base64 text contains no quotes, so the ends cannot be mistaken.
    const std::string base64 =
        frames[0].substr(frames[0].find('"') + 1, frames[0].rfind('"') - frames[0].find('"') - 1);
    const auto unwrapped = TamselPackConvter::Unwrap(Base64::Decode(base64));
    ASSERT_TRUE(unwrapped);
    EXPECT_EQ(unwrapped->uri, tamsel::EPktType::kTSendIMMessageReq);
    EXPECT_EQ(tamsel::tars::ToJson(*unwrapped->record), tamsel::tars::ToJson(message));
    EXPECT_EQ(TamselPackConvter::ReadHead(Base64::Decode(base64)).sequence, sequence + 1);
    // The condition is never true, so this simply runs the loop for a while and gives a handler
    // called late the chance to show up before the count is checked.
    StepUntil([] { return false; }, 10);
    EXPECT_EQ(handlers, 0);
    EXPECT_EQ(gateway.calls().size(), 2u);

    // A record outside the packet table still reaches the host, as "".
    netMgr.Send(std::make_shared<tamsel::UserBase>());
    // The host call is still made when the record cannot be wrapped, so the host must be ready for
    // an empty text. A null record, in contrast, is refused with an exception.
    EXPECT_EQ(HostCalls("onUnityWssMessage").back(), "onUnityWssMessage(String \"\")");
    EXPECT_THROW(netMgr.Send(nullptr), Common::ArgumentException);
}

TEST_F(NetMgrTest, AReplyWithAnErrorCodeIsBroadcastAndItsToastReachesTheHost) {
    gateway.Answer("getRoomById", GatewayAnswer::Reply(6009));
    StartGateway();
    AnswerGateway();
    NetMgr& netMgr = NetMgr::Instance();
    std::vector<std::string> order;
    EventCenter::AddListener(HttpTarsDefine::getRoomById,
                             Common::Delegate<std::shared_ptr<HttpTars>>([&](const std::shared_ptr<HttpTars>& call) {
                                 order.push_back("broadcast " + std::to_string(call->errorCode()));
                             }));
    // The error handler is null here. A reply that carries an error code still counts as a reply,
    // so it goes to the broadcast and the reply handler.
    netMgr.Send(
        RoomCall(7), [&](const std::shared_ptr<HttpTars>&) { order.push_back("reply"); }, nullptr);
    ASSERT_TRUE(StepUntil([&] { return order.size() >= 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"broadcast 6009", "reply"}));
    // Without a localisation hook the toast shows the key itself. The 2 is the value that
    // ShowToast sends for Top.
    EXPECT_EQ(HostCalls("showToast"),
              (std::vector<std::string>{"showToast(String \"kDRC_ROOM_NOT_ALIVE\", String \"\", int 2)"}));

    // Once the localisation service answers, the toast carries its text.
    NetMgr::I18NGetStr = [](const std::string& key) { return "text of " + key; };
    // Sent without handlers, so the wait watches the toast count instead. The toast does not
    // depend on the caller passing a handler.
    netMgr.Send(RoomCall(7));
    ASSERT_TRUE(StepUntil([&] { return HostCalls("showToast").size() == 2; }));
    EXPECT_EQ(HostCalls("showToast").back(), "showToast(String \"text of kDRC_ROOM_NOT_ALIVE\", String \"\", int 2)");
    // The hook is static, so it is cleared to keep its text out of later tests.
    NetMgr::I18NGetStr = nullptr;
}

TEST_F(NetMgrTest, APushedRecordIsBroadcastUnderItsPacketNumberAsTheRecordBase) {
    AnswerGateway();
    host.Answer("getPlenthId", JavaValue::String(""));
    NetMgr& netMgr = NetMgr::Instance();
    std::shared_ptr<Java::InProcessProxy> listener;
    // Finds the listener object that construction handed to the host, so the test can call it just
    // as the host would when a push arrives.
    for (const auto& call : host.channel()->Calls()) {
        if (call.method == "onRegisterAndroidJavaProxy")
            listener = std::static_pointer_cast<Java::InProcessProxy>(call.args[0].AsObject());
    }
    ASSERT_NE(listener, nullptr);
    std::vector<std::string> heard;
    // The listener must be declared with the base type TarsStruct, the type the push is broadcast
    // as. The record's own Info then tells which record it really is.
    EventCenter::AddListener(
        tamsel::EPktType::kTGiftEvent,
        Common::Delegate<std::shared_ptr<tamsel::TarsStruct>>([&](const std::shared_ptr<tamsel::TarsStruct>& record) {
            heard.push_back(std::string(record->Info()->name) + " " + tamsel::tars::ToJson(*record));
        }));
    tamsel::TGiftEvent gift;
    gift.roomId(3001);
    listener->Invoke("onCastPush", {JavaValue::String(Base64::Encode(TamselPackConvter::Wrap(gift)))});
    EXPECT_TRUE(heard.empty());  // posted to the main loop
    // One step of the main loop runs the posted push, so listeners are called on the main thread
    // whichever thread the host used.
    engine.Step(1.0f / 30);
    // As read back from the frame (a map left out reads as an empty map).
    const auto read = tamsel::tars::DecodeBare<tamsel::TGiftEvent>(tamsel::tars::EncodeBare(gift));
    EXPECT_EQ(heard, (std::vector<std::string>{"TGiftEvent " + tamsel::tars::ToJson(*read)}));

    // The network manager's own Receive broadcasts the same way.
    netMgr.Receive(std::make_shared<tamsel::TGiftEvent>(gift));
    // No engine step lies between the call and this check, so Receive broadcasts at once, unlike
    // the push from the listener.
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_THROW(netMgr.Receive(nullptr), Common::ArgumentException);
}

TEST_F(NetMgrTest, TheTemporaryUserRecordAnswersUpToAndIncludingItsDeadline) {
    tamsel::UserBase fromHost;
    fromHost.uid(1);
    host.Answer("getUserBase", JavaValue::String(Base64::Encode(tamsel::tars::EncodeBare(fromHost))));
    NetMgr& netMgr = NetMgr::Instance();
    ICallNativeChannel& channel = netMgr.GetNativeCaller();
    EXPECT_EQ(netMgr.GetTemporaryUserBase(), nullptr);
    EXPECT_EQ(channel.GetUserBase()->uid(), 1);

    // Moves the time on first, so that the deadline is tested as a point in time and not as a
    // duration counted from the start.
    engine.StepFrames(3, 0.25f);
    auto temporary = std::make_shared<tamsel::UserBase>();
    temporary->uid(2);
    // The deadline lies two steps ahead. Steps of 0.25 are exact in binary, so the second one
    // lands precisely on it, which steps of 0.1 could miss through rounding.
    netMgr.SetTemporaryUserBase(temporary, Engine::Time::time() + 0.5f);
    host.channel()->ClearCalls();
    engine.Step(0.25f);
    EXPECT_EQ(netMgr.GetTemporaryUserBase(), temporary);
    engine.Step(0.25f);  // the deadline itself
    EXPECT_EQ(netMgr.GetTemporaryUserBase(), temporary);
    // The channel returns the temporary record itself, the same pointer, and does not ask the host
    // while it is valid.
    EXPECT_EQ(channel.GetUserBase(), temporary);
    EXPECT_TRUE(HostCalls("getUserBase").empty());
    engine.Step(0.25f);
    EXPECT_EQ(netMgr.GetTemporaryUserBase(), nullptr);
    EXPECT_EQ(channel.GetUserBase()->uid(), 1);
    // One step past the deadline the channel turns to the host again. The record was cleared after
    // the temporary user was set, so this single call is the one just made.
    EXPECT_EQ(HostCalls("getUserBase").size(), 1u);
}

}  // namespace
}  // namespace Tamsel
