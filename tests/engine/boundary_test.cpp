// The exception boundary: a failing step is logged as an exception and the frame goes on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/engine/Recorder.h"

namespace Tamsel::Engine {
namespace {

using ::testing::HasSubstr;
constexpr float kFrame = 1.0f / 30.0f;

struct Notice {
    std::string log, stack;
    LogType type;
};

class Thrower : public Component {
protected:
    // Fails on each Update, so the number of notices also tells how many times the step was tried.
    void Update() override { throw std::runtime_error("boom"); }
};

class Counter : public Component {
public:
    int updates = 0;

protected:
    void Update() override { ++updates; }
};

struct Boundary : ::testing::Test {
    Engine engine;
    std::vector<Notice> notices;
    int id = 0;
    void SetUp() override {
        // The empty sink keeps the expected error text out of the test output. The tests look only
        // at what reaches the subscriber below.
        Console::SetSink([](LogType, const std::string&) {});
        id = Console::Subscribe([this](const std::string& l, const std::string& s, LogType t) {
            notices.push_back({l, s, t});
        });
    }
    void TearDown() override { Console::Reset(); }
};

TEST_F(Boundary, AThrowingUpdateRaisesAnExceptionNoticeAndTheNextComponentStillRuns) {
    auto go = GameObject::Create("obj");
    // The thrower is added first, so its Update comes before the counter's. If the exception left
    // the walk, the counter would stay at 0.
    go->AddComponent<Thrower>();
    auto counter = go->AddComponent<Counter>();
    engine.StepFrames(2, kFrame);
    EXPECT_EQ(counter->updates, 2);
    // Two frames give two notices: a component that has thrown is not switched off and is called
    // again in the next frame.
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].type, LogType::Exception);
    EXPECT_EQ(notices[0].log, "boom");
    // The stack text names the step, the full type and the object. The "(anonymous namespace)"
    // spelling is that of GCC and Clang, so moving Thrower to another namespace changes this text.
    EXPECT_THAT(notices[0].stack, HasSubstr("in Update of Tamsel::Engine::(anonymous namespace)::Thrower"));
    EXPECT_THAT(notices[0].stack, HasSubstr("\"obj\""));
}

TEST_F(Boundary, AThrowingRoutineEndsWithAnExceptionNotice) {
    auto go = GameObject::Create("obj");
    auto counter = go->AddComponent<Counter>();
    auto body = []() -> Routine {
        // The wait moves the throw out of StartCoroutine and into the resume during frame 1.
        co_await NextFrame();
        throw std::runtime_error("routine failed");
    };
    auto handle = counter->StartCoroutine(body());
    engine.StepFrames(2, kFrame);
    EXPECT_FALSE(handle.running());
    // One notice after two frames: the failed routine is finished and is not resumed in frame 2.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].log, "routine failed");
    EXPECT_THAT(notices[0].stack, HasSubstr("routine"));
}

TEST_F(Boundary, ConsoleKindsReachTheNotification) {
    Console::Log("plain");
    Console::LogWarning("careful");
    Console::LogError("bad");
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[0].type, LogType::Log);
    EXPECT_EQ(notices[1].type, LogType::Warning);
    EXPECT_EQ(notices[2].type, LogType::Error);
    // The count has to stay at 3 afterwards, which shows that the id returned by Subscribe ends
    // exactly this subscription.
    Console::Unsubscribe(id);
    Console::Log("unheard");
    EXPECT_EQ(notices.size(), 3u);
}

TEST_F(Boundary, TimeScalesGameTimeAndClampsLongFrames) {
    engine.Step(kFrame);
    engine.time().timeScale = 0.5f;
    engine.Step(kFrame);
    // The first frame counts in full and the second at half scale: 1/30 + 1/60 = 0.05 seconds of
    // game time, with a last delta of 1/60.
    EXPECT_NEAR(Time::time(), kFrame * 1.5, 1e-6);
    EXPECT_NEAR(Time::deltaTime(), kFrame * 0.5, 1e-6);
    engine.time().timeScale = 1;
    engine.Step(5.0f);  // a stall
    // With the scale back at 1, the 5 second frame moves game time by the maximum delta only. Real
    // time is neither scaled nor clamped, so it reads 5 + 2/30, about 5.067 seconds.
    EXPECT_NEAR(Time::deltaTime(), engine.time().maximumDeltaTime, 1e-6);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 5.0f + 2 * kFrame, 1e-5);
    EXPECT_EQ(Time::frameCount(), 3);
}

}  // namespace
}  // namespace Tamsel::Engine
