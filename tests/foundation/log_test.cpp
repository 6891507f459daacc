// Every logging form: which level and tag reach the host hook, what reaches the console, and
// in which order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "core/log/UnityLogHelper.h"
#include "platform/engine/Engine.h"

namespace Tamsel::Common {
namespace {

using Tamsel::Engine::Console;
using Tamsel::Engine::LogType;
using ::testing::ElementsAre;

// Records both outlets of the logger, the host hook and the engine console, in one list, so that a
// test can check their order as well as their content. The console sink is always installed by
// SetUp, while the hook is missing until a test calls InstallHook or assigns its own. Engine
// exceptions take a further path: they reach the hook only while ApplicationLogCallback is
// subscribed to the console. Hook, sink and the logger's memory of past messages are static, hence
// the resets on both sides of a test.
struct Log : ::testing::Test {
    std::vector<std::string> events;  // "hook L tag text" and "console kind text", in order
    void SetUp() override {
        UnityLogHelper::ResetForTesting();
        Console::SetSink([this](LogType type, const std::string& text) {
            events.push_back(std::string("console ") + Tamsel::Engine::LogTypeName(type) + " " + text);
        });
    }
    void TearDown() override {
        UnityLogHelper::ResetForTesting();
        Console::Reset();
    }
    void InstallHook() {
        UnityLogHelper::nativeLogCallback = [this](int level, const std::string& tag, const std::string& text) {
            events.push_back("hook " + std::to_string(level) + " " + tag + " " + text);
        };
    }
};

TEST_F(Log, WithoutAHookOnlyTheConsoleHearsAndVerboseIsLost) {
    // Verbose text goes to the hook alone, so without one it leaves no trace; the other two still
    // reach the console.
    UnityLogHelper::VerBose("T", "v");
    UnityLogHelper::Info("i");
    UnityLogHelper::Error("e");
    EXPECT_THAT(events, ElementsAre("console log i", "console error e"));
}

// expected is the complete list of events in order, so an extra line or a swapped pair fails just
// as a wrong text does.
struct Form {
    const char* name;
    std::function<void()> call;
    std::vector<std::string> expected;
};

TEST_F(Log, EachFormWithItsLevelTagAndConsoleOrder) {
    // Two orders are fixed here. Debug and Info write to the console before the hook; Warn, Error
    // and Exception call the hook first. Forms without a tag argument supply a fixed one, and
    // Error/1 uses the same tag as Info/1.
    const std::vector<Form> forms = {
        {"VerBose", [] { UnityLogHelper::VerBose("T", "x"); }, {"hook 1 T x"}},
        {"Debug", [] { UnityLogHelper::Debug("T", "x"); }, {"console log x", "hook 2 T x"}},
        {"Info/2", [] { UnityLogHelper::Info("T", "x"); }, {"console log x", "hook 3 T x"}},
        {"Info/1", [] { UnityLogHelper::Info("x"); }, {"console log x", "hook 3 UnityInfo x"}},
        {"Warn/2", [] { UnityLogHelper::Warn("T", "x"); }, {"hook 4 T x", "console warning x"}},
        {"Warn/1", [] { UnityLogHelper::Warn("x"); }, {"hook 4 UnityWarning x", "console warning x"}},
        {"Error/2", [] { UnityLogHelper::Error("T", "x"); }, {"hook 5 T x", "console error x"}},
        {"Error/1", [] { UnityLogHelper::Error("x"); }, {"hook 5 UnityInfo x", "console error x"}},
        {"Exception", [] { UnityLogHelper::Exception("x"); }, {"hook 6 Unity exception x", "console error x"}},
    };
    InstallHook();
    for (const auto& form : forms) {
        events.clear();
        form.call();
        EXPECT_EQ(events, form.expected) << form.name;
    }
}

TEST_F(Log, AThrowingHookStillGetsTheConsoleLineWrittenAndTheFailureReachesTheCaller) {
    UnityLogHelper::nativeLogCallback = [](int, const std::string&, const std::string&) {
        throw std::runtime_error("host gone");
    };
    // For errors and warnings the hook runs before the console, so a throw could easily swallow
    // the line. It must be written all the same before the exception travels on.
    EXPECT_THROW(UnityLogHelper::Error("T", "lost?"), std::runtime_error);
    EXPECT_THROW(UnityLogHelper::Warn("careful"), std::runtime_error);
    EXPECT_THAT(events, ElementsAre("console error lost?", "console warning careful"));
}

TEST_F(Log, EngineExceptionsAreForwardedWithTheirStackAndTheReentryErrorOnlyOnce) {
    InstallHook();
    // Subscribers are called in addition to the sink. The id is needed to unsubscribe, since the
    // console is static and would keep the callback beyond this test.
    const int id = Console::Subscribe(UnityLogHelper::ApplicationLogCallback);
    const std::string reentry = "Reentering the Update method is not allowed.";
    Console::LogException("first", "at A");
    Console::LogException(reentry, "at B");
    Console::LogException("between", "");
    // The text only contains the reentry message and is not equal to it, yet it counts as a repeat
    // and is not forwarded.
    Console::LogException("again: " + reentry, "at C");
    Console::LogError("an error is not forwarded");
    Console::LogWarning("nor a warning");
    Console::Unsubscribe(id);
    std::vector<std::string> hooks;
    for (const auto& e : events) {
        if (e.rfind("hook", 0) == 0) hooks.push_back(e);
    }
    // The message and the stack are joined by a line break even when the stack is empty, hence the
    // bare break after "between".
    EXPECT_THAT(hooks, ElementsAre("hook 6 Unity exception first\nat A", "hook 6 Unity exception " + reentry + "\nat B",
                                   "hook 6 Unity exception between\n"));
}

TEST_F(Log, AFailingComponentReachesTheHostAsAnException) {
    InstallHook();
    Tamsel::Engine::Engine engine;
    const int id = Console::Subscribe(UnityLogHelper::ApplicationLogCallback);
    struct Failing : Tamsel::Engine::Component {
        void Update() override { throw std::runtime_error("bad frame"); }
    };
    Tamsel::Engine::GameObject::Create("f")->AddComponent<Failing>();
    // The exception leaves Update but not Step: the engine logs it, and that log entry is what the
    // subscribed callback passes to the hook.
    engine.Step(1.0f / 30);
    Console::Unsubscribe(id);
    ASSERT_FALSE(events.empty());
    // Compares the beginning only, because the stack text after the line break is not fixed.
    EXPECT_EQ(events.back().rfind("hook 6 Unity exception bad frame\n", 0), 0u) << events.back();
}

TEST_F(Log, AHookThatThrowsOnAnEngineExceptionLeavesTheFrameGoingOn) {
    UnityLogHelper::nativeLogCallback = [this](int level, const std::string&, const std::string& text) {
        // Keeps the first line and drops the stack, so that the count at the end can compare whole
        // strings.
        events.push_back("hook " + std::to_string(level) + " " + text.substr(0, text.find('\n')));
        throw std::runtime_error("host gone");
    };
    Tamsel::Engine::Engine engine;
    const int id = Console::Subscribe(UnityLogHelper::ApplicationLogCallback);
    struct Failing : Tamsel::Engine::Component {
        void Update() override { throw std::runtime_error("bad frame"); }
    };
    struct Counting : Tamsel::Engine::Component {
        int updates = 0;
        void Update() override { ++updates; }
    };
    auto object = Tamsel::Engine::GameObject::Create("f");
    object->AddComponent<Failing>();
    // Added after the failing component, so its count shows whether the rest of the frame still
    // runs.
    auto after = object->AddComponent<Counting>();
    // In each frame Update throws, and then the hook throws while that failure is being reported.
    // Neither may escape: two frames give two hook lines, so the failing component stays active,
    // and two updates of the component behind it.
    EXPECT_NO_THROW(engine.StepFrames(2, 1.0f / 30));
    Console::Unsubscribe(id);
    EXPECT_EQ(after->updates, 2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "hook 6 bad frame"), 2);
}

}  // namespace
}  // namespace Tamsel::Common
