// One-shot timers on the module list, on a 30 frames per second clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/timer/Timer.h"
#include "tests/timer/FrameClock.h"

namespace Tamsel::Common {
namespace {

using ::testing::ElementsAre;
using Tamsel::Testing::FrameClock;

// Checks in which frame a one-shot timer fires, by stepping a clock and comparing frame numbers,
// so no test waits for real time. Constructing a Timer puts it on the current module list; each
// clock step advances the engine and then ticks that list, which runs the callbacks that are due.
// Callbacks from Record() note their frame in `fired`, which is not cleared between runs, so a
// later expectation repeats the frames of the earlier ones.
class TimerTest : public ::testing::Test {
protected:
    // The frames at which `fired` was called while running to `lastFrame`.
    std::vector<int> RunTo(int lastFrame) {
        clock.StepTo(lastFrame);
        return fired;
    }
    Action Record() {
        return Action([this] { fired.push_back(clock.frame()); });
    }
    TimerContent& content() { return *ModuleContext::timeModule()->timerContent; }

    FrameClock clock;
    std::vector<int> fired;
};

struct DueCase {
    float length;
    TimeType type;
    float timeScale;
    int startFrame;
    std::vector<int> fires;  // frames after the start, within 90
};

// Due frames round up: 0.94 s is 28.2 frames, so frame 29; at half speed it is 56.4 frames, so
// frame 57.
TEST(Timer, FiresOnceAtTheFirstTickItsLengthHasPassed) {
    const DueCase cases[] = {
        {0.94f, TimeType::GameTime, 1, 0, {29}},
        {0.94f, TimeType::GameTime, 1, 300, {29}},  // made at game time 10
        {0.94f, TimeType::RealTime, 1, 0, {29}},
        {0.94f, TimeType::GameTime, 0.5f, 0, {57}},
        {0.94f, TimeType::GameTime, 0, 0, {}},  // game time stands still
        {0.94f, TimeType::RealTime, 0, 0, {29}},
        {0, TimeType::GameTime, 1, 0, {1}},
        {-1, TimeType::GameTime, 1, 0, {1}},
    };
    for (const auto& c : cases) {
        // A new clock for each case puts frame and game time back to zero and keeps one case's
        // timer off the next one's list.
        FrameClock local;
        local.StepTo(c.startFrame);
        local.set_timeScale(c.timeScale);
        std::vector<int> frames;
        Timer timer(c.length, Action([&] { frames.push_back(local.frame() - c.startFrame); }), c.type);
        local.StepTo(c.startFrame + 90);
        EXPECT_EQ(frames, c.fires) << "length " << c.length << " scale " << c.timeScale << " type "
                                   << static_cast<int>(c.type) << " start " << c.startFrame;
        // Firing disables a timer, so one still enabled here is one that never came due.
        EXPECT_EQ(timer.enable(), c.fires.empty());
    }
}

TEST_F(TimerTest, ElapsedCountsFromTheStartAndStopsAtTheLength) {
    clock.StepTo(300);
    Timer timer(1.0f, Action());
    clock.StepTo(315);
    EXPECT_NEAR(timer.Elapsed(), 0.5f, 1e-4);
    clock.StepTo(360);
    EXPECT_EQ(timer.Elapsed(), 1.0f);
}

TEST_F(TimerTest, DisabledItWaitsAndEnabledAgainItFiresFromItsFirstStart) {
    Timer timer(0.94f, Record());
    clock.StepTo(10);
    timer.set_enable(false);
    EXPECT_THAT(RunTo(40), ElementsAre());
    // The due frame 29 passed while it was disabled; a count restarted here would fire at 69
    // instead of 41.
    timer.set_enable(true);
    EXPECT_THAT(RunTo(41), ElementsAre(41));
}

TEST_F(TimerTest, ResetRestartsTheCountAndMayChangeTheLength) {
    Timer timer(0.94f, Record());
    clock.StepTo(20);
    timer.Reset(0);  // same length, from frame 20
    EXPECT_THAT(RunTo(60), ElementsAre(49));
    // 1.94 s is 58.2 frames, so it fires 59 frames after frame 60.
    timer.Reset(1.94f);  // fired timers are armed again
    EXPECT_THAT(RunTo(150), ElementsAre(49, 119));
}

TEST_F(TimerTest, ATimerIsDisabledBeforeItsCallbackRuns) {
    std::unique_ptr<Timer> timer;
    bool enabledInCallback = true;
    timer = std::make_unique<Timer>(0, Action([&] { enabledInCallback = timer->enable(); }));
    clock.Step();
    EXPECT_FALSE(enabledInCallback);
}

TEST_F(TimerTest, DestroyingATimerDuringTheTickMakesTheNextOneFireAFrameLate) {
    std::vector<std::string> order;
    std::unique_ptr<Timer> a;
    // All three are due at frame 15. A leaves the list while it is being walked, so that tick
    // passes over B and reaches C, and B follows at 16.
    a = std::make_unique<Timer>(0.5f, Action([&] {
                                    order.push_back("A@" + std::to_string(clock.frame()));
                                    a->Destroy();
                                }));
    Timer b(0.5f, Action([&] { order.push_back("B@" + std::to_string(clock.frame())); }));
    Timer c(0.5f, Action([&] { order.push_back("C@" + std::to_string(clock.frame())); }));
    clock.StepTo(16);
    EXPECT_THAT(order, ElementsAre("A@15", "C@15", "B@16"));
}

TEST_F(TimerTest, ATimerMadeInACallbackIsTickedInTheSameLoop) {
    std::vector<std::unique_ptr<Timer>> made;
    // Length 0 is due at once; waiting for the next tick would record 16.
    Timer outer(0.5f, Action([&] { made.push_back(std::make_unique<Timer>(0, Record())); }));
    EXPECT_THAT(RunTo(20), ElementsAre(15));
}

TEST_F(TimerTest, AFailingCallbackEndsTheTickAndStaysDisabled) {
    int failures = 0;
    Timer failing(0, Action([&] {
                      ++failures;
                      throw std::runtime_error("callback failed");
                  }));
    Timer after(0, Record());
    // The two halves of clock.Step() are called apart, so that the exception is expected from the
    // list tick and not from the engine frame.
    clock.engine.Step(FrameClock::kFrame);
    EXPECT_THROW(clock.module->Update(), std::runtime_error);
    EXPECT_TRUE(fired.empty());
    clock.Step();
    // `after` was not reached in frame 1; in frame 2 the failed timer is already disabled and no
    // longer blocks it.
    EXPECT_THAT(fired, ElementsAre(2));
    EXPECT_EQ(failures, 1);
}

TEST_F(TimerTest, ADestroyedTimerGivesItsRecordBackAndNeutralAnswers) {
    Timer first(5, Record());
    first.Destroy();
    EXPECT_EQ(content().pool->countInactive(), 1);
    EXPECT_TRUE(content().list->empty());
    // A second Destroy must not return the record twice, or two later timers could share it.
    first.Destroy();
    EXPECT_EQ(content().pool->countInactive(), 1);

    // None of these calls may arm anything again: the one frame recorded at the end belongs to
    // `second`.
    first.Reset(0);
    first.set_enable(true);
    first.SetCallback(Record());
    EXPECT_FALSE(first.enable());
    EXPECT_EQ(first.Elapsed(), 0);

    Timer second(0, Record());
    EXPECT_EQ(content().pool->countAll(), 1);  // the record was reused
    EXPECT_THAT(RunTo(2), ElementsAre(1));
}

TEST_F(TimerTest, WithoutACurrentModuleListTheTimerIsRefusedWithAnError) {
    std::vector<std::string> host;
    UnityLogHelper::nativeLogCallback = [&](int level, const std::string& tag, const std::string&) {
        host.push_back(std::to_string(level) + " " + tag);
    };
    ModuleContext::currentModule = nullptr;
    Timer timer(0, Record());
    EXPECT_FALSE(timer.enable());
    timer.Destroy();
    EXPECT_THAT(host, ElementsAre("5 Timer"));
}

TEST_F(TimerTest, AfterTheModuleListIsDestroyedNoTimerFires) {
    Timer timer(0.5f, Record());
    clock.module->Destroy();
    // The clock goes on ticking the destroyed list, past frame 15 where the timer was due.
    EXPECT_THAT(RunTo(30), ElementsAre());
    timer.Reset(0);
    timer.Destroy();
    Timer late(0, Record());
    EXPECT_FALSE(late.enable());
}

}  // namespace
}  // namespace Tamsel::Common
