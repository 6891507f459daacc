// Repeating timers on CoroutineHelper's per-frame list, on a 30 frames per second clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/singleton/CoroutineHelper.h"
#include "core/timer/TimerV2.h"
#include "tests/timer/FrameClock.h"

namespace Tamsel::Common {
namespace {

using ::testing::ElementsAre;
using Status = TimerV2::Status;
using Tamsel::Engine::LogType;
using Tamsel::Testing::FrameClock;

// Checks repeating timers: when the action runs, how many times, when the state reads Over, and
// what Start, Stop and Reset change. Start puts the timer on CoroutineHelper's per-frame list, the
// clock's steps then drive it, and actions note the frame they ran in. The table test follows each
// timer through Watch, which collects the run frames and the first Over frame; the fixture tests
// step the clock themselves between calls. Waits round up to whole frames, so a delay of 0.49 s
// (14.7 frames) runs in frame 15.
struct Runs {
    std::vector<int> frames;  // frames at which the action ran
    int overFrame = 0;        // first frame after which the state read Over (0: never)
};

// Starts the timer before frame 1 and watches it until `lastFrame`.
Runs Watch(FrameClock& clock, const std::shared_ptr<TimerV2>& timer, std::vector<int>& frames, int lastFrame) {
    timer->Start();
    Runs runs;
    while (clock.frame() < lastFrame) {
        clock.Step();
        // Read after the step, so Over set in the frame of the last run gives that run's frame,
        // and a later change gives a higher number.
        if (runs.overFrame == 0 && timer->State() == Status::Over) runs.overFrame = clock.frame();
    }
    runs.frames = frames;
    return runs;
}

struct RepeatCase {
    float delay;
    int loops;
    float interval;
    bool realTime;
    float timeScale;
    std::vector<int> frames;
    int overFrame;
};

// 0.95 s is 28.5 frames, so runs are 29 frames apart: 1, 30, 59. A single run reads Over one frame
// after it, while a finite repeat reads Over in the frame of its last run.
TEST(TimerV2, RunsAfterTheDelayThenAtTheIntervalAsManyTimesAsAsked) {
    const RepeatCase cases[] = {
        {0, -1, 0.09f, false, 1, {1, 4, 7, 10, 13}, 0},  // endless
        {1.99f, 1, 0, false, 1, {60}, 61},                // one run, Over a frame later
        {0, 3, 0.95f, false, 1, {1, 30, 59}, 59},        // Over right after the last run
        {0, 2, 0, false, 1, {1, 2}, 2},                  // interval 0: every frame
        {0, 0, 0, false, 1, {1}, 2},                     // 0 runs once
        {0, -5, 0, false, 1, {1}, 2},                    // below -1 runs once
        {0.49f, 2, 0, false, 0, {}, 0},                  // game time stands still
        {0.49f, 2, 0, true, 0, {15, 16}, 16},            // real time goes on
    };
    for (const auto& c : cases) {
        FrameClock clock;
        clock.set_timeScale(c.timeScale);
        std::vector<int> frames;
        auto timer = TimerV2::Create(c.delay, Action([&] { frames.push_back(clock.frame()); }), c.loops, c.interval,
                                     c.realTime);
        const Runs runs = Watch(clock, timer, frames, 70);
        const std::string what = "delay " + std::to_string(c.delay) + " loops " + std::to_string(c.loops) +
                                 " interval " + std::to_string(c.interval) + (c.realTime ? " real" : " game") +
                                 " scale " + std::to_string(c.timeScale);
        if (c.loops == -1) {
            // An endless timer has far more runs by frame 70 than the table lists, so just the
            // beginning is compared; the size check keeps `begin() + size` inside the vector.
            ASSERT_GE(runs.frames.size(), c.frames.size()) << what;
            EXPECT_EQ(std::vector<int>(runs.frames.begin(), runs.frames.begin() + c.frames.size()), c.frames) << what;
        } else {
            EXPECT_EQ(runs.frames, c.frames) << what;
        }
        EXPECT_EQ(runs.overFrame, c.overFrame) << what;
        // A started timer is also held by the per-frame list, and its action refers to this pass's
        // locals; stopping takes it off before they go.
        timer->Stop();
    }
}

class TimerV2Test : public ::testing::Test {
protected:
    Action Record() {
        return Action([this] { frames.push_back(clock.frame()); });
    }
    FrameClock clock;
    std::vector<int> frames;
};

TEST_F(TimerV2Test, ATenthOfASecondAtThirtyFramesFallsOnEveryThirdOrFourthFrame) {
    auto timer = TimerV2::Create(0, Record(), -1, 0.1f)->Start();
    clock.StepTo(300);
    timer->Stop();
    // Gaps of 4 throughout would still give 75 runs in 300 frames; gaps of 3 give 100.
    ASSERT_GT(frames.size(), 70u);
    EXPECT_EQ(frames.front(), 1);
    for (size_t i = 1; i < frames.size(); ++i) {
        const int gap = frames[i] - frames[i - 1];
        EXPECT_TRUE(gap == 3 || gap == 4) << "gap " << gap << " before frame " << frames[i];
    }
    clock.StepTo(320);
    EXPECT_LT(frames.back(), 301);
}

TEST_F(TimerV2Test, ALongFrameCausesOneRunNotSeveral) {
    auto timer = TimerV2::Create(0, Record(), -1, 0.1f)->Start();
    clock.Step();
    // This frame spans three intervals, yet the action runs once in it.
    clock.Step(0.3f);
    EXPECT_THAT(frames, ElementsAre(1, 2));
    timer->Stop();
}

TEST_F(TimerV2Test, ResetWhileRunningIsRefusedWithAWarningToTheHostAndTheConsole) {
    std::vector<std::string> host;
    UnityLogHelper::nativeLogCallback = [&](int level, const std::string& tag, const std::string& text) {
        host.push_back(std::to_string(level) + " " + tag + " " + text);
    };
    const std::string warning = "当前定时器处于执行状态，无法重置，请先执行Stop！";
    auto timer = TimerV2::Create(0, Record(), 3, 0.5f)->Start();
    clock.StepTo(5);
    ASSERT_EQ(timer->State(), Status::Acting);
    timer->Reset();
    // Had this been accepted, the action would be empty and the delay 5 s.
    timer->Reset(5.0f, Action(), 1, 0, true);
    EXPECT_EQ(timer->State(), Status::Acting);
    EXPECT_THAT(host, ElementsAre("4 UnityWarning " + warning, "4 UnityWarning " + warning));
    EXPECT_EQ(clock.console.Count(LogType::Warning, warning), 2);

    // The refused reset kept delay, action and counts: runs at 1, 16, 31.
    clock.StepTo(40);
    EXPECT_THAT(frames, ElementsAre(1, 16, 31));
    EXPECT_EQ(timer->State(), Status::Over);

    // Stop comes first because Reset is refused while Acting. Reset restores all three runs, and
    // Start at frame 40 gives 41, 56 and 71.
    timer->Stop()->Reset()->Start();
    clock.StepTo(80);
    EXPECT_THAT(frames, ElementsAre(1, 16, 31, 41, 56, 71));
}

TEST_F(TimerV2Test, StartAfterOverWithoutResetRunsOnceMore) {
    auto timer = TimerV2::Create(0, Record(), 2, 0)->Start();
    clock.StepTo(5);
    EXPECT_THAT(frames, ElementsAre(1, 2));
    // Start does not refill the used-up count; with a Reset before it, frames 6 and 7 would both
    // run.
    timer->Start();
    clock.StepTo(10);
    EXPECT_THAT(frames, ElementsAre(1, 2, 6));
    EXPECT_EQ(timer->State(), Status::Over);
}

TEST_F(TimerV2Test, StartingTwiceKeepsOneStepAndCountsTheDelayFromTheSecondStart) {
    auto timer = TimerV2::Create(0.49f, Record(), 1, 0);
    timer->Start();
    clock.StepTo(10);
    timer->Start();
    // A second entry would drive the timer twice per frame. The delay counts from frame 10, so the
    // run comes at 10 + 15 = 25, not at 15.
    EXPECT_EQ(CoroutineHelper::Instance()->onUpdateCount(), 1u);
    clock.StepTo(40);
    EXPECT_THAT(frames, ElementsAre(25));
}

TEST_F(TimerV2Test, StopEndsItAtOnceAndAStartedTimerNeedsNoOtherOwner) {
    std::weak_ptr<TimerV2> watch;
    {
        auto timer = TimerV2::Create(0, Action(), -1, 0);
        watch = timer;
        // The action is set by Reset because it needs a pointer to the timer that Create returns.
        // It holds a weak one: a shared one would make the timer own itself, and `watch` would
        // never expire.
        timer->Reset(0, Action([&, watch] {
                          frames.push_back(clock.frame());
                          if (frames.size() == 3) watch.lock()->Stop();
                      }),
                      -1, 0);
        timer->Start();
    }
    clock.StepTo(2);
    EXPECT_FALSE(watch.expired());  // kept by the per-frame list
    clock.StepTo(10);
    EXPECT_THAT(frames, ElementsAre(1, 2, 3));
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(CoroutineHelper::Instance()->onUpdateCount(), 0u);
}

TEST_F(TimerV2Test, AFailingActionHasCountedItsRunAndEndsOneFrameLater) {
    int runs = 0;
    // The exception does not leave the engine frame but ends up on the console, unlike one thrown
    // in the module list's tick. The run was counted but the change to Over was skipped, so frame
    // 3 makes that change without a third run.
    auto timer = TimerV2::Create(0, Action([&] {
                                     if (++runs == 2) throw std::runtime_error("action failed");
                                 }),
                                 2, 0)
                     ->Start();
    clock.StepTo(2);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(clock.console.CountOf(LogType::Exception), 1);
    EXPECT_EQ(timer->State(), Status::Acting);
    clock.StepTo(3);
    EXPECT_EQ(timer->State(), Status::Over);
    EXPECT_EQ(runs, 2);
}

TEST_F(TimerV2Test, ANewTimerIsIdleAndStopWithoutAHelperMakesNone) {
    auto timer = TimerV2::Create(0, Record());
    EXPECT_EQ(timer->State(), Status::Idle);
    timer->Stop();
    EXPECT_EQ(timer->State(), Status::Over);
    EXPECT_FALSE(CoroutineHelper::Exist());
    clock.StepTo(3);
    EXPECT_TRUE(frames.empty());
}

}  // namespace
}  // namespace Tamsel::Common
