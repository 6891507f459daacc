// The host call channel through the in-process host: the table of its calls with and without a
// host, how each kind of answer reads (and fails), the lines it writes, the JSON it sends, the
// temporary user record, and host failures reaching the caller.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/log/UnityLogHelper.h"
#include "platform/engine/Console.h"
#include "platform/tars/Errors.h"
#include "tests/bridge/BridgeFakes.h"
#include "tests/bridge/CallTable.h"

namespace Tamsel {
namespace {

using Java::JavaException;
using Java::JavaValue;
using Testing::HostCall;
using Testing::InProcessScriptedHost;
using Testing::JsonOf;

TEST(CallNativeChannel, EveryCallThroughTheInProcessHost) {
    InProcessScriptedHost host;
    Testing::RunCallTable(host);
}

TEST(CallNativeChannel, EveryCallWithoutAHostGivesItsDefault) {
    Java::HostBridge::SetCurrent(nullptr);
    for (const auto& row : Testing::CallTable()) {
        SCOPED_TRACE(row.operation);
        CallNativeChannel channel(nullptr);
        EXPECT_FALSE(channel.hasHost());
        EXPECT_EQ(row.run(channel), row.noHost);
    }
    // A bridge whose host app has no such class is no host either.
    Java::HostBridge::SetCurrent(std::make_shared<Java::InProcessHost>());
    EXPECT_FALSE(CallNativeChannel(nullptr).hasHost());
    Java::HostBridge::SetCurrent(nullptr);
}

struct Channel : ::testing::Test {
    InProcessScriptedHost host;
    std::vector<std::string> console;
    std::vector<std::string> hostLog;
    void SetUp() override {
        Java::HostBridge::SetCurrent(host.bridge());
        Engine::Console::SetSink([this](Engine::LogType, const std::string& text) { console.push_back(text); });
        Common::UnityLogHelper::nativeLogCallback = [this](int level, const std::string& tag, const std::string& text) {
            hostLog.push_back(std::to_string(level) + " " + tag + " " + text);
        };
    }
    void TearDown() override {
        Java::HostBridge::SetCurrent(nullptr);
        Common::UnityLogHelper::ResetForTesting();
        Engine::Console::Reset();
    }
    CallNativeChannel Make() { return CallNativeChannel(nullptr); }
};

// The JSON answers: no text, "", the literal null, a valid answer, and text that is not JSON
// (which raises), for each of the three calls that read JSON.
TEST_F(Channel, JsonAnswersDecodeOrRaise) {
    const auto seat = tamsel::tars::ToJson(*Testing::Seat(4, 1));
    const struct {
        const char* method;
        std::function<std::string(CallNativeChannel&)> read;
        std::string empty;
        std::string valid;
        std::string validResult;
    } calls[] = {
        // Members keep the host's order; a null member reads as "".
        {"getSceneConfigs", [](auto& c) { return TextMapJson(c.GetSceneConfigs("")); }, "{}",
         R"({"b":"2","a":"1","n":null})", R"({"b":"2","a":"1","n":""})"},
        {"getOnSeatsByRoom", [](auto& c) { return std::to_string(c.GetOnSeatsByRoom().size()); }, "0",
         "[" + seat + "," + seat + "]", "2"},
        {"getTypeIdxSeatMap", [](auto& c) { return std::to_string(c.GetSeatListByRoom().size()); }, "0",
         R"({"1":{"4":)" + seat + R"(},"2":{}})", "2"},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call.method);
        const std::string& empty = call.empty;
        for (const JavaValue& answer : {JavaValue::NullString(), JavaValue::String(""), JavaValue::String("null")}) {
            host.Clear();
            host.Answer(call.method, answer);
            auto channel = Make();
            EXPECT_EQ(call.read(channel), empty) << answer.Text();
        }
        host.Clear();
        host.Answer(call.method, JavaValue::String(call.valid));
        auto channel = Make();
        EXPECT_EQ(call.read(channel), call.validResult);
        for (const char* bad : {"{not json", "[1,", "\"text\"", "42"}) {
            host.Clear();
            host.Answer(call.method, JavaValue::String(bad));
            auto again = Make();
            EXPECT_THROW(call.read(again), tamsel::tars::JsonError) << bad;
        }
    }
    // A seat map keyed by something other than decimal numbers does not read.
    host.Clear();
    host.Answer("getTypeIdxSeatMap", JavaValue::String(R"({"x":{}})"));
    auto channel = Make();
    EXPECT_THROW(channel.GetSeatListByRoom(), tamsel::tars::JsonError);
}

// The records the host answers as base64: a null text (an error, or no room), "" (every
// constructor value, or no room), text that is not base64 and bytes that are not the record.
TEST_F(Channel, RecordAnswersDecodeOrRaise) {
    const std::string notTheRecord = "BgFh";  // a text where the record has its int64 uid
    for (const char* method : {"getUserId", "getPlenthId", "getUserBase"}) {
        SCOPED_TRACE(method);
        const auto read = [&] {
            auto c = Make();
            const std::string m = method;
            return m == "getUserId"     ? JsonOf(c.GetUserId())
                   : m == "getPlenthId" ? JsonOf(c.GetPlenthId())
                                        : JsonOf(c.GetUserBase());
        };
        host.Clear();
        host.Answer(method, JavaValue::NullString());
        EXPECT_THROW(read(), std::invalid_argument);
        host.Answer(method, JavaValue::String(""));
        EXPECT_NE(read(), "none");
        host.Answer(method, JavaValue::String("not base64!"));
        EXPECT_THROW(read(), Base64::Base64Error);
        host.Answer(method, JavaValue::String(notTheRecord));
        EXPECT_THROW(read(), tamsel::tars::DecodeError);
    }
    host.Answer("getUserId", JavaValue::String(""));
    EXPECT_EQ(JsonOf(Make().GetUserId()), tamsel::tars::ToJson(tamsel::UserId()));

    host.Clear();
    for (const JavaValue& none : {JavaValue::NullString(), JavaValue::String("")}) {
        host.Answer("getLiveRoom", none);
        EXPECT_EQ(Make().GetCurLiveRoom(), nullptr);
    }
    host.Answer("getLiveRoom", JavaValue::String("AA=="));  // one byte: a head without its value
    EXPECT_THROW(Make().GetCurLiveRoom(), tamsel::tars::DecodeError);
}

TEST_F(Channel, SceneConfigsAndSeatMapsAreLoggedAsTheyArrive) {
    host.Answer("getSceneConfigs", JavaValue::String(R"({"kSceneConfigsKey_HttpUrl":"https://gw/tup","k2":"v2"})"));
    host.Answer("getTypeIdxSeatMap", JavaValue::String("{}"));
    auto channel = Make();
    channel.GetSceneConfigs("");
    channel.GetSeatListByRoom();
    EXPECT_EQ(console, (std::vector<std::string>{R"({"kSceneConfigsKey_HttpUrl":"https://gw/tup","k2":"v2"})",
                                                 "getSceneConfigs ( kSceneConfigsKey_HttpUrl : https://gw/tup)",
                                                 "getSceneConfigs ( k2 : v2)", "getSeatListByRoom: {}"}));
    EXPECT_EQ(hostLog,
              (std::vector<std::string>{"2 Unity getSceneConfigs ( kSceneConfigsKey_HttpUrl : https://gw/tup)",
                                        "2 Unity getSceneConfigs ( k2 : v2)", "2 Unity getSeatListByRoom: {}"}));
}

TEST_F(Channel, CommonAlertInfoJsonTexts) {
    TamselCallInfo::CommonAlertInfo fresh;
    EXPECT_EQ(fresh.ToJson(), R"({"title":null,"content":null,"cancel":null,"confirm":null,"type":0})");
    TamselCallInfo::CommonAlertInfo full{"下载", "Size \"12\" MB\n", "", "好", 4};
    EXPECT_EQ(
        full.ToJson(),
        "{\"title\":\"下载\",\"content\":\"Size \\\"12\\\" MB\\n\",\"cancel\":\"\",\"confirm\":\"好\",\"type\":4}");
}

TEST_F(Channel, EventParametersAreEmptyTextWhenThereAreNone) {
    auto channel = Make();
    channel.OnEvent("a", std::nullopt);
    channel.OnEvent("b", StringMap{});
    channel.OnEvent("c", StringMap{{"k", "v"}});
    const auto calls = host.Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].text, R"(OnEvent(String "a", String ""))");
    EXPECT_EQ(calls[1].text, R"(OnEvent(String "b", String ""))");
    EXPECT_EQ(calls[2].text, R"(OnEvent(String "c", String "{\"k\":\"v\"}"))");
}

TEST_F(Channel, TheTemporaryUserRecordAnswersWithoutAskingTheHost) {
    Testing::FakeNetMgr netMgr;
    netMgr.temporary = std::make_shared<tamsel::UserBase>();
    netMgr.temporary->uid(42);
    host.Answer("getUserBase", JavaValue::String(""));
    CallNativeChannel& channel = netMgr.channel();
    EXPECT_EQ(channel.GetUserBase(), netMgr.temporary);
    EXPECT_TRUE(host.Calls().empty());
    netMgr.temporary = nullptr;
    EXPECT_EQ(channel.GetUserBase()->uid(), 0);
    EXPECT_EQ(host.Calls().size(), 1u);
    // Without a host, the temporary record still answers.
    Java::HostBridge::SetCurrent(nullptr);
    Testing::FakeNetMgr withoutHost;
    withoutHost.temporary = std::make_shared<tamsel::UserBase>();
    EXPECT_EQ(withoutHost.channel().GetUserBase(), withoutHost.temporary);
}

TEST_F(Channel, HostFailuresReachTheCallerAndNothingIsCached) {
    host.Fail("getSign", "java.lang.SecurityException", "no sign");
    host.Fail("onUnityLog", "java.lang.IllegalStateException", "log full");
    auto channel = Make();
    EXPECT_THROW(channel.GetSign(), JavaException);
    EXPECT_THROW(channel.OnUnityLog(3, "t", "x"), JavaException);
    // StopDetect is true whatever the host answers, but a host failure still reaches the caller.
    host.Fail("stopDetect", "java.lang.IllegalStateException", "no detector");
    EXPECT_THROW(channel.StopDetect(), JavaException);

    host.Clear();
    host.Answer("getUserId", JavaValue::String(""));
    auto fresh = Make();
    fresh.GetUserId();
    fresh.GetUserId();
    fresh.GetSceneConfigs("");
    fresh.GetSceneConfigs("");
    EXPECT_EQ(host.Calls().size(), 4u);
}

}  // namespace
}  // namespace Tamsel
