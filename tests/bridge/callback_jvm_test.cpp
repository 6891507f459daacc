// The host callbacks through the JNI back end: the listener handed over by RegisterProxy is a
// Java proxy, the Java test host calls it from its own threads, and the calls arrive on the
// main loop as events, each thread's in its order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/GameEventDefine.h"
#include "core/log/UnityLogHelper.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "tests/bridge/BridgeFakes.h"
#include "tests/host/JvmTestHost.h"
#include "tests/host/PerThreadOrder.h"
#include "tests/support/FrameSteps.h"

namespace Tamsel {
namespace {

using Common::Delegate;
using Common::EventCenter;

// Each test adds delegates to EventCenter, has the Java driver fire calls at the registered
// listener, and then steps the engine, which is when the waiting calls are broadcast on the test's
// own thread. SetUp makes the test JVM the current bridge before RegisterProxy needs it. The
// dispatcher and the event table are shared by the whole process, so both are reset around a test.
struct CallbacksJvm : ::testing::Test {
    Engine::Engine engine;
    Testing::JvmHostScript script;
    std::shared_ptr<Java::HostObject> driver;
    std::unique_ptr<Testing::FakeNetMgr> netMgr;

    void SetUp() override {
        Java::MainThreadDispatcher::Instance().ResetForTesting();
        Java::HostBridge::SetCurrent(Testing::TestJvm());
        Engine::Console::SetSink([](Engine::LogType, const std::string&) {});
        driver = Testing::TestJvm()->Create("com.tamsel.testhost.ListenerDriver");
        netMgr = std::make_unique<Testing::FakeNetMgr>();
        netMgr->channel().RegisterProxy();
        // A fatal failure in SetUp makes gtest skip the test body, so no test fires at a listener
        // that never arrived.
        ASSERT_TRUE(script.HasListener());
    }
    void TearDown() override {
        // Waiting calls are dropped first: the delegates still registered here capture locals of a
        // test body that has already returned, so nothing may be broadcast any more.
        Java::MainThreadDispatcher::Instance().ResetForTesting();
        EventCenter::ResetForTesting();
        Engine::Console::Reset();
        netMgr.reset();
        Java::HostBridge::SetCurrent(nullptr);
    }
};

TEST_F(CallbacksJvm, CallbacksFromAJavaThreadBecomeEvents) {
    std::vector<std::string> heard;
    EventCenter::AddListener(GameEventDefine::OnUserMuteAudio, Delegate<int64_t, bool>([&](int64_t uid, bool mute) {
                                 heard.push_back("mute " + std::to_string(uid) + (mute ? " true" : " false"));
                             }));
    EventCenter::AddListener(GameEventDefine::OnConnectStatusChanged,
                             Delegate<TamselCallInfo::ConnectStatus>([&](TamselCallInfo::ConnectStatus s) {
                                 heard.push_back("status " + std::to_string(static_cast<int>(s)));
                             }));
    EventCenter::AddListener(EventDefine::ReceiveNativeKeyboardInput,
                             Delegate<std::string>([&](const std::string& text) { heard.push_back("text " + text); }));
    EventCenter::AddListener(GameEventDefine::OnLeaveRoom, Delegate<>([&] { heard.push_back("left"); }));
    // One call per line, with tabs between the name and its arguments. The text argument is two
    // characters of three UTF-8 bytes each, which must survive the way through a Java string.
    EXPECT_EQ(driver->CallString(
                  "fireRegistered",
                  "onUserMuteAudio\t5\ttrue\nonConnectStatus\t6\nonTextChanged\t\xE4\xBD\xA0\xE5\xA5\xBD\nleaveRoom"),
              "");
    EXPECT_TRUE(heard.empty());  // nothing runs on the host's thread
    engine.Step(1.0f / 30);
    EXPECT_EQ(heard, (std::vector<std::string>{"mute 5 true", "status 6", "text \xE4\xBD\xA0\xE5\xA5\xBD", "left"}));
}

TEST_F(CallbacksJvm, FourJavaThreadsKeepTheirOrderOnTheMainLoop) {
    Testing::PerThreadOrder order;
    EventCenter::AddListener(GameEventDefine::OnFindSelfFocus,
                             Delegate<int64_t>([&](int64_t uid) { order.Arrive(uid); }));
    driver->CallVoid("floodRegistered", 4, 1000);
    EXPECT_TRUE(Testing::StepUntil(
        engine, [&] { return order.arrived == 4000; }, 5000));
    EXPECT_EQ(driver->CallString("await"), "");
    // The total of 4000 alone would not show that every thread was heard; one entry per thread
    // does.
    EXPECT_EQ(order.next.size(), 4u);
    EXPECT_FALSE(order.wrong);
}

}  // namespace
}  // namespace Tamsel
