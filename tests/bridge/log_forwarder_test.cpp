// Log lines to the host's onUnityLog: forwarded on the main thread; a line raised on another
// thread reaches the host later from the main loop; a host whose onUnityLog logs and throws
// gets each line once, and the frame loop goes on.
#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <thread>

#include "bridge/CallNativeChannel.h"
#include "bridge/HostLogForwarder.h"
#include "core/log/UnityLogHelper.h"
#include "platform/engine/Component.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/host/InProcessHost.h"
#include "platform/host/MainThreadDispatcher.h"

namespace Tamsel {
namespace {

using Common::UnityLogHelper;
using Java::JavaValue;

// A host object whose onUnityLog records the line and the thread it came on, and on demand
// logs a line of its own and throws, as a failing host's logging would.
class LogHost final : public Java::HostObject {
public:
    const std::string& className() const override { return name_; }
    Java::JavaValue Call(std::string_view method, Java::JavaType, std::span<const JavaValue> args) override {
        {
            std::lock_guard lock(mutex);
            lines.push_back(*args[2].AsString());
            onMain.push_back(Java::MainThreadDispatcher::Instance().IsMainThread());
        }
        if (failing) {
            UnityLogHelper::Error("the host's log failed");
            throw Java::JavaException("java.lang.IllegalStateException", "log full");
        }
        return {};
    }
    std::mutex mutex;
    std::vector<std::string> lines;
    std::vector<bool> onMain;
    bool failing = false;

private:
    std::string name_ = CallNativeChannel::kHostClass;
};

struct Forwarder : ::testing::Test {
    Engine::Engine engine;
    std::shared_ptr<LogHost> logHost = std::make_shared<LogHost>();
    std::unique_ptr<CallNativeChannel> channel;
    void SetUp() override {
        auto host = std::make_shared<Java::InProcessHost>();
        host->RegisterClass(CallNativeChannel::kHostClass, [this] { return logHost; });
        Java::HostBridge::SetCurrent(host);
        Java::MainThreadDispatcher::Instance().ResetForTesting();
        Engine::Console::SetSink([](Engine::LogType, const std::string&) {});
        channel = std::make_unique<CallNativeChannel>(nullptr);
        UnityLogHelper::nativeLogCallback = HostLogForwarder(*channel);
        Engine::Console::Subscribe(UnityLogHelper::ApplicationLogCallback);
    }
    void TearDown() override {
        UnityLogHelper::ResetForTesting();
        Engine::Console::Reset();
        Java::MainThreadDispatcher::Instance().ResetForTesting();
        Java::HostBridge::SetCurrent(nullptr);
    }
};

TEST_F(Forwarder, ALineFromAnotherThreadReachesTheHostFromTheMainLoop) {
    UnityLogHelper::Info("on main");
    std::thread([] { UnityLogHelper::Info("from a host thread"); }).join();
    EXPECT_EQ(logHost->lines, (std::vector<std::string>{"on main"}));
    engine.Step(1.0f / 30);
    EXPECT_EQ(logHost->lines, (std::vector<std::string>{"on main", "from a host thread"}));
    EXPECT_EQ(logHost->onMain, (std::vector<bool>{true, true}));
}

TEST_F(Forwarder, AHostWhoseLogFailsGetsEachLineOnce) {
    logHost->failing = true;
    // The host's own failure line is not forwarded again; the failure reaches the caller.
    EXPECT_THROW(UnityLogHelper::Info("first"), Java::JavaException);
    EXPECT_EQ(logHost->lines, (std::vector<std::string>{"first"}));

    // Inside the frame loop: the failure is caught by the exception boundary, whose exception
    // line goes to the host once more; the frames go on.
    struct Logs : Engine::Component {
        void Update() override { UnityLogHelper::Info("each frame"); }
    };
    Engine::GameObject::Create("Logs")->AddComponent<Logs>();
    logHost->lines.clear();
    for (int i = 0; i < 3; ++i) engine.Step(1.0f / 30);
    ASSERT_EQ(logHost->lines.size(), 6u);
    for (size_t i = 0; i < logHost->lines.size(); i += 2) {
        EXPECT_EQ(logHost->lines[i], "each frame");
        EXPECT_NE(logHost->lines[i + 1].find("log full"), std::string::npos) << logHost->lines[i + 1];
    }
    EXPECT_EQ(engine.time().frameCount, 3);
}

}  // namespace
}  // namespace Tamsel
