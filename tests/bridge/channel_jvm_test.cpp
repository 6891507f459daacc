// The host call channel and the host environment through the JNI back end against the Java
// test host: every row of the call table (each argument and result type, null Strings, the
// listener proxy), a Java exception reaching the caller, and the environment's answers.
#include <gtest/gtest.h>

#include "bridge/CallNativeEnvChannel.h"
#include "core/events/EventCenter.h"
#include "tests/bridge/CallTable.h"
#include "tests/host/JvmTestHost.h"

namespace Tamsel {
namespace {

using Java::JavaValue;

// Adapts the scripted Java test host to the ScriptedHost interface, so that the shared call table
// can run against a real JVM. Answers and failures are forwarded to the script, a channel call
// then crosses JNI and meets them, and Calls reads back what the Java side recorded. The fixture
// sets no bridge itself: the tests that build a channel or the environment directly set it first,
// and TearDown clears it.
class JvmScriptedHost final : public Testing::ScriptedHost {
public:
    std::shared_ptr<Java::HostBridge> bridge() override { return Testing::TestJvm(); }
    void Answer(const std::string& method, const JavaValue& value) override { script_.Answer(method, value); }
    void Fail(const std::string& method, const std::string& exceptionClass, const std::string& message) override {
        script_.Fail(method, exceptionClass, message);
    }
    std::vector<Testing::HostCall> Calls() override {
        std::vector<Testing::HostCall> calls;
        // Copied field by field into the common type, so that expectations can be compared with
        // plain equality.
        for (const auto& c : script_.Calls()) calls.push_back({c.signature, c.text});
        return calls;
    }
    void Clear() override { script_.Clear(); }

private:
    Testing::JvmHostScript script_;
};

struct ChannelJvm : ::testing::Test {
    JvmScriptedHost host;
    void TearDown() override {
        Java::HostBridge::SetCurrent(nullptr);
        CallNativeEnvChannel::DestroyInstanceForTesting();
        Common::EventCenter::ResetForTesting();
    }
};

TEST_F(ChannelJvm, EveryCallThroughTheJavaTestHost) { Testing::RunCallTable(host); }

TEST_F(ChannelJvm, AJavaExceptionAndABadAnswerReachTheCaller) {
    Java::HostBridge::SetCurrent(host.bridge());
    host.Fail("getSceneConfigs", "java.lang.IllegalStateException", "not ready");
    CallNativeChannel channel(nullptr);
    try {
        channel.GetSceneConfigs("");
        // Reached only when the call returns normally; FAIL then leaves the test at once.
        FAIL();
    } catch (const Java::JavaException& e) {
        EXPECT_EQ(e.className(), "java.lang.IllegalStateException");
        EXPECT_EQ(e.message(), "not ready");
    }
    host.Clear();
    // The percent sign is outside the Base64 alphabet, so the host call itself succeeds and the
    // error comes from decoding its answer.
    host.Answer("getUserId", JavaValue::String("%%%"));
    EXPECT_THROW(channel.GetUserId(), Base64::Base64Error);
    // A null String is a valid answer here and becomes a null pointer, not an exception.
    host.Answer("getLiveRoom", JavaValue::NullString());
    EXPECT_EQ(channel.GetCurLiveRoom(), nullptr);
}

TEST_F(ChannelJvm, TheEnvironmentThroughEnvConfig) {
    Java::HostBridge::SetCurrent(host.bridge());
    host.Answer("getLangEnv", JavaValue::Int(1066));
    host.Answer("getSupportedLangs", JavaValue::String("[1033,4]"));
    host.Answer("isTest", JavaValue::Boolean(false));
    auto& env = CallNativeEnvChannel::Instance();
    EXPECT_EQ(env.GetChannelEnv(), "NeiCe");  // the host answers null
    EXPECT_FALSE(env.IsTestEnv());
    EXPECT_EQ(env.GetLangEnv(), "VN");
    EXPECT_EQ(env.GetSupportedLangs(), (std::vector<std::string>{"EN", "CN"}));
    const auto calls = host.Calls();
    // Four getters make four calls, so creating the environment asks the host nothing. The
    // assertion is fatal because the next line indexes the list.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0], (Testing::HostCall{"getChannelEnv()Ljava/lang/String;", "getChannelEnv()"}));
}

}  // namespace
}  // namespace Tamsel
