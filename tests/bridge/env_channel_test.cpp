// The host environment: the language id table, the defaults without a host, the host's answers
// (asked again at every call), a language list that does not parse, and the language switch
// that runs before every normal listener of OnAppLanguageChanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/CallNativeEnvChannel.h"
#include "bridge/GameEventDefine.h"
#include "core/events/EventCenter.h"
#include "platform/tars/Errors.h"
#include "tests/bridge/ScriptedHost.h"

namespace Tamsel {
namespace {

using Java::JavaValue;
using Strings = std::vector<std::string>;

// Compares what CallNativeEnvChannel reports with no bridge, with scripted answers and with broken
// ones, and then follows a language change from the broadcast to the language hook and an ordinary
// listener. The instance, the hook, the bridge and the event table are static, so TearDown clears
// all four to keep one test from reaching the next. A test that wants a host calls WithHost first;
// without it the getters fall back to defaults.
struct EnvChannel : ::testing::Test {
    Testing::InProcessScriptedHost host;
    void TearDown() override {
        CallNativeEnvChannel::DestroyInstanceForTesting();
        CallNativeEnvChannel::I18NChangeLang = nullptr;
        Java::HostBridge::SetCurrent(nullptr);
        Common::EventCenter::ResetForTesting();
    }
    CallNativeEnvChannel& WithHost() {
        Java::HostBridge::SetCurrent(host.bridge());
        return CallNativeEnvChannel::Instance();
    }
};

// An id without a row, such as 2052, 0 or -1, is not an error: its decimal digits become the name,
// sign included.
TEST(LangEnv, NamesEachLanguageIdOrGivesItsDigits) {
    const struct {
        int32_t lcid;
        const char* name;
    } cases[] = {{4, "CN"},    {1028, "TC"},   {1033, "EN"}, {1057, "ID"},
                 {1066, "VN"}, {2052, "2052"}, {0, "0"},     {-1, "-1"}};
    for (const auto& c : cases) EXPECT_EQ(LangEnvName(c.lcid), c.name) << c.lcid;
}

TEST_F(EnvChannel, WithoutAHostGivesTheDefaults) {
    auto& env = CallNativeEnvChannel::Instance();
    EXPECT_TRUE(env.IsTestEnv());
    EXPECT_EQ(env.GetChannelEnv(), "NeiCe");
    EXPECT_EQ(env.GetLangEnv(), "EN");
    EXPECT_EQ(env.GetSupportedLangs(), (Strings{"CN", "TC", "EN", "VN", "ID"}));
}

TEST_F(EnvChannel, AsksTheHostAtEveryCall) {
    auto& env = WithHost();
    host.Answer("isTest", JavaValue::Boolean(false));
    host.Answer("getChannelEnv", JavaValue::String("GooglePlay"));
    host.Answer("getLangEnv", JavaValue::Int(1028));
    host.Answer("getSupportedLangs", JavaValue::String("[1057,2052,4]"));
    EXPECT_FALSE(env.IsTestEnv());
    EXPECT_EQ(env.GetChannelEnv(), "GooglePlay");
    EXPECT_EQ(env.GetLangEnv(), "TC");
    // Each id is translated separately and the host's order is kept: 1057 gives ID, 2052 has no
    // row and stays digits, 4 gives CN.
    EXPECT_EQ(env.GetSupportedLangs(), (Strings{"ID", "2052", "CN"}));

    // Nothing is cached: new answers are read at once.
    host.Answer("getLangEnv", JavaValue::Int(2052));
    // Null means that the host has no answer, so the same defaults apply as without a host.
    host.Answer("getChannelEnv", JavaValue::NullString());
    host.Answer("getSupportedLangs", JavaValue::NullString());
    EXPECT_EQ(env.GetLangEnv(), "2052");
    EXPECT_EQ(env.GetChannelEnv(), "NeiCe");
    EXPECT_EQ(env.GetSupportedLangs(), (Strings{"CN", "TC", "EN", "VN", "ID"}));
    // Four getters in the first round and three in the second; a cached value would make the count
    // smaller.
    EXPECT_EQ(host.Calls().size(), 7u);
    EXPECT_EQ(host.Calls()[0], (Testing::HostCall{"isTest()Z", "isTest()"}));
    EXPECT_EQ(host.Calls()[2], (Testing::HostCall{"getLangEnv()I", "getLangEnv()"}));
}

TEST_F(EnvChannel, ALanguageListThatIsNotAnArrayOfIdsRaises) {
    auto& env = WithHost();
    // Only a null String selects the default list. Empty text and the text "null" are answers that
    // fail to parse, and so are a quoted id, a fraction and 9999999999, which is above the 32-bit
    // maximum of 2147483647.
    for (const char* bad : {"[4,", "", "null", "{}", "[\"4\"]", "[4.5]", "[9999999999]"}) {
        host.Answer("getSupportedLangs", JavaValue::String(bad));
        EXPECT_THROW(env.GetSupportedLangs(), tamsel::tars::JsonError) << bad;
    }
}

TEST_F(EnvChannel, SwitchesTheLanguageBeforeTheNormalListenersHearOfTheChange) {
    // The returned reference is not needed, but the call is: it creates the instance that listens
    // for the change.
    WithHost();
    std::vector<std::string> order;
    CallNativeEnvChannel::I18NChangeLang = [&](const std::string& lang) { order.push_back("ChangeLang " + lang); };
    Common::EventCenter::AddListener(GameEventDefine::OnAppLanguageChanged, Common::Delegate<int>([&](int lcid) {
                                         order.push_back("listener " + std::to_string(lcid));
                                     }));
    // The hook receives the translated name and the listener the raw id, so 1057 is seen as "ID"
    // by one and as 1057 by the other.
    Common::EventCenter::Broadcast(GameEventDefine::OnAppLanguageChanged, 1057);
    Common::EventCenter::Broadcast(GameEventDefine::OnAppLanguageChanged, 2052);
    EXPECT_EQ(order, (Strings{"ChangeLang ID", "listener 1057", "ChangeLang 2052", "listener 2052"}));
    // The environment leaves when it is destroyed.
    CallNativeEnvChannel::DestroyInstanceForTesting();
    order.clear();
    // The hook is still set at this point, so its silence shows that the destroyed environment no
    // longer listens.
    Common::EventCenter::Broadcast(GameEventDefine::OnAppLanguageChanged, 4);
    EXPECT_EQ(order, (Strings{"listener 4"}));
}

}  // namespace
}  // namespace Tamsel
