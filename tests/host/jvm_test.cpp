// The JNI back end against the Java test host in a real JVM started in this process: objects
// by class name (or none), every argument and result type, null Strings apart from "", texts
// beyond the BMP, Java exceptions with their class and message and nothing left pending (the
// JVM runs with JNI checks, which make a call with an exception pending fatal), and proxies
// whose methods the host calls on its own threads.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/host/InProcessHost.h"
#include "platform/host/MainThreadDispatcher.h"
#include "tests/host/JvmTestHost.h"
#include "tests/host/PerThreadOrder.h"
#include "tests/support/FrameSteps.h"

namespace Tamsel::Java {
namespace {

using Testing::JvmCall;
using Testing::JvmHostScript;
using Testing::TestJvm;

constexpr const char* kChannel = "com.tamsel.app.unity.UnityMessageChannel";
constexpr const char* kListener = "com.tamsel.app.unity.AndroidJavaProxyListener";

// The bridge is declared before the script, so TestJvm has returned by the time the script object
// is built, and the script object goes first at the end.
struct Jvm : ::testing::Test {
    std::shared_ptr<JniBridge> jvm = TestJvm();
    JvmHostScript script;
};

TEST_F(Jvm, MakesObjectsByClassNameOrNone) {
    const auto channel = jvm->Create(kChannel);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->className(), kChannel);
    EXPECT_EQ(jvm->Create("com.tamsel.app.unity.NoSuchClass"), nullptr);
    EXPECT_EQ(jvm->Create(kListener), nullptr);  // an interface has no constructor
    // The same class is made to fail and then to work again. The last Create shows that a
    // constructor's failure spoils neither the class nor the later JNI calls.
    script.FailConstruction(kChannel, true);
    EXPECT_EQ(jvm->Create(kChannel), nullptr);
    script.FailConstruction(kChannel, false);
    EXPECT_NE(jvm->Create(kChannel), nullptr);
}

// One call of every argument and result type; returns what each call answered, as text.
std::vector<std::string> CallEveryType(HostObject& channel, const std::shared_ptr<HostProxy>& listener) {
    // The order of the calls is part of the contract with the test below, which picks records by
    // index: eight void calls take 0 to 7, and the six that answer take 8 to 13.
    std::vector<std::string> answers;
    channel.CallVoid("onUnityLog", 3, "UnityInfo", "line \"one\"\n");
    // The C++ type of an argument picks its Java type, so the braces with int64_t make this a
    // long. 9000000000 would not fit an int.
    channel.CallVoid("setLiveRoomUserSelected", int64_t{9000000000});
    channel.CallVoid("vibrate", 0.5f, 2.0f);
    channel.CallVoid("showRecommendUsers", true);
    channel.CallVoid("regCastProto", std::vector<int32_t>{701, 702, 7103});
    channel.CallVoid("onRegisterAndroidJavaProxy", listener);
    // An empty optional is sent as a null String and the next line sends "", so the two records
    // must differ.
    channel.CallVoid("onUnityInfo", std::optional<std::string>());
    channel.CallVoid("onUnityInfo", "");
    // Each answer is turned into text so that one vector can hold them all. A null String becomes
    // "(null)", and std::to_string gives a float six decimals, so 0.75 reads "0.750000".
    answers.push_back(channel.CallBoolean("getAudioPermission") ? "true" : "false");
    answers.push_back(std::to_string(channel.CallInt("isNetworkReachabilityStatus")));
    answers.push_back(std::to_string(channel.CallFloat("getAudioOutputVol")));
    answers.push_back(channel.CallString("getSign").value_or("(null)"));
    answers.push_back(channel.CallString("getUserId").value_or("(null)"));
    // The address ends in a four-byte UTF-8 character, which Java holds as two chars, so the
    // argument is tested beyond the BMP as well as the answer.
    answers.push_back(channel.CallString("generateQRCode", "https://x/\xF0\x9F\x98\x80", 64, 32).value_or("(null)"));
    return answers;
}

// One answer for each of the last six calls of CallEveryType, in their order. The last text joins
// a three-byte and a four-byte UTF-8 character.
const std::vector<std::string> kAnswers = {"true", "1", "0.750000", "sig", "(null)", "\xE4\xB8\xAD\xF0\x9F\x98\x80"};

// The same calls go to the JVM and to a ScriptedObject, and both the answers and the records must
// agree. This is what lets other tests use the in-process host in place of a JVM; a change to one
// side's descriptors or texts has to be made on the other too.
TEST_F(Jvm, CallsWithEveryTypeAndRecordsWhatTheInProcessHostRecords) {
    script.Answer("getAudioPermission", JavaValue::Boolean(true));
    script.Answer("isNetworkReachabilityStatus", JavaValue::Int(1));
    script.Answer("getAudioOutputVol", JavaValue::Float(0.75f));
    script.Answer("getSign", JavaValue::String("sig"));
    script.Answer("getUserId", JavaValue::NullString());
    script.Answer("generateQRCode", JavaValue::String("\xE4\xB8\xAD\xF0\x9F\x98\x80"));
    const auto channel = jvm->Create(kChannel);
    const auto listener = jvm->CreateProxy(kListener, [](const std::string&, std::span<const JavaValue>) {});
    EXPECT_EQ(CallEveryType(*channel, listener), kAnswers);

    // getUserId is left unscripted here, although the JVM side scripts a null String for it: the
    // zero value of a String result is null, so both read "(null)".
    ScriptedObject local(kChannel);
    local.Answer("getAudioPermission", JavaValue::Boolean(true));
    local.Answer("isNetworkReachabilityStatus", JavaValue::Int(1));
    local.Answer("getAudioOutputVol", JavaValue::Float(0.75f));
    local.Answer("getSign", JavaValue::String("sig"));
    local.Answer("generateQRCode", JavaValue::String("\xE4\xB8\xAD\xF0\x9F\x98\x80"));
    InProcessHost host;
    // The proxy needs no handler, since it is only passed as an argument and not invoked.
    EXPECT_EQ(CallEveryType(local, host.CreateProxy(kListener, nullptr)), kAnswers);

    std::vector<JvmCall> expected;
    // The in-process records are cut down to signature and text, the two things the JVM side
    // records, so that whole lists can be compared.
    for (const auto& call : local.Calls()) expected.push_back({call.signature, call.text});
    EXPECT_EQ(script.Calls(), expected);
    // Checked with ASSERT because the lines below index into the list, and a shorter one would be
    // read past its end.
    ASSERT_EQ(expected.size(), 14u);
    EXPECT_EQ(expected[0].signature, "onUnityLog(ILjava/lang/String;Ljava/lang/String;)V");
    EXPECT_EQ(expected[0].text, "onUnityLog(int 3, String \"UnityInfo\", String \"line \\\"one\\\"\\n\")");
    EXPECT_EQ(expected[4].text, "regCastProto(int[] [701, 702, 7103])");
    EXPECT_EQ(expected[5].text, "onRegisterAndroidJavaProxy(AndroidJavaProxyListener proxy)");
    EXPECT_EQ(expected[6].text, "onUnityInfo(String null)");
    EXPECT_EQ(expected[7].text, "onUnityInfo(String \"\")");
    // The record shows that the call was made; this shows that the Java side kept the proxy it was
    // given.
    EXPECT_TRUE(script.HasListener());
}

TEST_F(Jvm, TextsCrossBothWaysWhole) {
    const auto echo = jvm->Create("com.tamsel.testhost.Echo");
    // JNI's own string functions use a modified UTF-8, which writes a zero char as two bytes and a
    // character beyond the BMP as two surrogates of three bytes each. The last two texts would
    // come back changed if standard UTF-8 were handed to them as it is. The length 10 keeps the
    // zero byte inside the last text, which would otherwise end after "nul".
    for (const std::string& text : std::vector<std::string>{"", "plain", "\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80",
                                                            std::string("nul\0inside", 10)}) {
        EXPECT_EQ(echo->CallString("echo", text), text);
    }
    // A null String has to come back as null and not as "", which the loop above has already
    // covered.
    EXPECT_EQ(echo->CallString("echo", std::optional<std::string>()), std::nullopt);
    // Bytes that are not UTF-8 arrive as U+FFFD.
    EXPECT_EQ(echo->CallString("echo",
                               "a\xFF"
                               "b"),
              "a\xEF\xBF\xBD"
              "b");
}

TEST_F(Jvm, JavaExceptionsReachTheCallerAndLeaveNothingPending) {
    const auto channel = jvm->Create(kChannel);
    // The scripted failures differ in their message: the second has an empty one, which must not
    // upset the reading of the exception.
    script.Fail("getSign", "java.lang.IllegalStateException", "no sign today");
    script.Fail("startDetect", "java.lang.UnsupportedOperationException", "");
    const struct {
        std::function<void()> call;
        const char* className;
        const char* message;
    } cases[] = {
        {[&] { channel->CallString("getSign"); }, "java.lang.IllegalStateException", "no sign today"},
        {[&] { channel->CallBoolean("startDetect"); }, "java.lang.UnsupportedOperationException", ""},
        // No method of these Java types.
        {[&] { channel->CallVoid("onUnityLog", int64_t{3}, "t", "x"); }, "java.lang.NoSuchMethodError", "onUnityLog"},
        {[&] { channel->CallInt("getSign"); }, "java.lang.NoSuchMethodError", "getSign"},
        {[&] { jvm->CreateProxy("com.tamsel.app.unity.NoSuchListener", nullptr); }, "java.lang.ClassNotFoundException",
         "com.tamsel.app.unity.NoSuchListener"},
    };
    // The cases cover exceptions thrown by a method's body, lookups that find no method of the
    // given types, and a missing class. After each one the same channel is used again; with JNI
    // checks on, an exception left pending would end the process there.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        try {
            c.call();
            // ADD_FAILURE does not leave the test as FAIL would, so the remaining cases still run.
            ADD_FAILURE() << "no exception";
        } catch (const JavaException& e) {
            EXPECT_EQ(e.className(), c.className);
            // The message is searched and not compared whole, because the JVM words its own lookup
            // errors. An empty expected text is found in any message, so the second case checks
            // the class alone.
            EXPECT_NE(e.message().find(c.message), std::string::npos) << e.message();
        }
        // The next call works: nothing was left pending.
        channel->CallVoid("onUnityInfo", "after");
    }
}

// The base part is built first, so jvm is ready when driver is created from it. The engine comes
// before SetUp attaches the dispatcher to it.
struct JvmProxies : Jvm {
    Engine::Engine engine;
    MainThreadDispatcher& dispatcher = MainThreadDispatcher::Instance();
    std::shared_ptr<HostObject> driver = jvm->Create("com.tamsel.testhost.ListenerDriver");
    void SetUp() override {
        // The dispatcher is one object for the whole process, so what an earlier test left in it
        // is reset before it is attached to this fixture's engine.
        dispatcher.ResetForTesting();
        dispatcher.Attach();
    }
    // The dispatcher outlives the fixture, while the engine member is destroyed soon after this
    // call.
    void TearDown() override { dispatcher.ResetForTesting(); }
};

TEST_F(JvmProxies, HostThreadsCallTheHandlerWithTheMethodAndItsArguments) {
    // The handler runs on a host thread, so the mutex guards both the list and the flag that it
    // writes.
    std::mutex mutex;
    std::vector<std::string> calls;
    bool onMain = false;
    const auto listener = jvm->CreateProxy(kListener, [&](const std::string& method, std::span<const JavaValue> args) {
        std::lock_guard lock(mutex);
        onMain |= dispatcher.IsMainThread();
        calls.push_back(CallText(method, args));
    });
    // Each line of the script is one call, with tabs between the method and its arguments;
    // "(null)" gives a null String and an empty field gives "". The answer is the failure text,
    // empty when every call went through. A null answer becomes "?" and fails the check too.
    const std::string failure = driver
                                    ->CallString("fire", listener,
                                                 "onUserMuteAudio\t5\ttrue\n"
                                                 "findSelfFocus\t9000000000\n"
                                                 "onKeyboardHeightChanged\t0.5\n"
                                                 "onTextChanged\t(null)\n"
                                                 "onTextChanged\t\n"
                                                 "commonAlertClickEvent\tfalse\t3\n"
                                                 "leaveRoom\n")
                                    .value_or("?");
    EXPECT_EQ(failure, "");
    // The handler is run where the host calls it and is not moved to the main thread. Code that
    // needs the main thread has to post, as the flood test below does.
    EXPECT_FALSE(onMain);
    EXPECT_EQ(calls, (std::vector<std::string>{"onUserMuteAudio(int 5, boolean true)", "findSelfFocus(long 9000000000)",
                                               "onKeyboardHeightChanged(float 0.5)", "onTextChanged(String null)",
                                               "onTextChanged(String \"\")",
                                               "commonAlertClickEvent(boolean false, int 3)", "leaveRoom()"}));
}

TEST_F(JvmProxies, AHandlerFailureAndADroppedProxyReachTheHostAsExceptions) {
    auto listener = jvm->CreateProxy(kListener, [](const std::string&, std::span<const JavaValue>) {
        throw JavaException("java.lang.IllegalStateException", "nope");
    });
    // The C++ exception of the handler arrives in Java as the exception of the class it names, and
    // fire reports it in its text. value_or("") makes a null answer fail the search.
    EXPECT_NE(driver->CallString("fire", listener, "leaveRoom").value_or("").find("IllegalStateException: nope"),
              std::string::npos);

    // The host keeps the proxy after the module dropped it.
    jvm->Create(kChannel)->CallVoid("onRegisterAndroidJavaProxy", listener);
    // The Java object lives on in the host, so its next call finds no handler behind it and must
    // get an exception.
    listener.reset();
    EXPECT_NE(driver->CallString("fireRegistered", "leaveRoom").value_or("").find("the module has dropped this proxy"),
              std::string::npos);
}

// Four host threads call one proxy 1,000 times each; every call arrives on the main loop,
// each thread's in its order.
TEST_F(JvmProxies, FourHostThreadsOfCallsArriveOnTheMainLoopInPerThreadOrder) {
    // The order needs no lock although four threads call the proxy, because Arrive runs inside
    // posted closures on the main loop.
    Testing::PerThreadOrder order;
    const auto listener = jvm->CreateProxy(kListener, [&](const std::string& method, std::span<const JavaValue> args) {
        // The id is copied into the closure, which runs later, when the span may no longer be
        // valid. An id of 2000005 means thread 2, index 5: Arrive splits it by division and
        // remainder.
        const int64_t id = args[0].AsLong();
        dispatcher.Post([&order, id] { order.Arrive(id); });
    });
    driver->CallVoid("flood", listener, 4, 1000);
    EXPECT_TRUE(Testing::StepUntil(
        engine, [&] { return order.arrived == 4000; }, 5000));
    // The frames stop once 4,000 calls have arrived; await then asks the host side for its own
    // result. The empty text is the pass, and a null answer would not equal it.
    EXPECT_EQ(driver->CallString("await"), "");
    EXPECT_EQ(order.next.size(), 4u);
    EXPECT_FALSE(order.wrong);
}

}  // namespace
}  // namespace Tamsel::Java
