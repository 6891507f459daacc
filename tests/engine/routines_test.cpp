// Routines: the first step at once, waits for frames, seconds, conditions and operations,
// stopping, nesting, and dying with their component.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/Recorder.h"

namespace Tamsel::Engine {
namespace {

using ::testing::ElementsAre;
constexpr float kFrame = 1.0f / 30.0f;

class Host : public Component {};

struct Fixture : ::testing::Test {
    Engine engine;
    // Members are initialized in the order they are declared. The engine has to come first because
    // creating an object needs a current engine, and the host in turn needs the object.
    std::shared_ptr<GameObject> go = GameObject::Create("host");
    std::shared_ptr<Host> host = go->AddComponent<Host>();
    std::vector<std::string> log;
    // Adds the frame number, so "b@1" says both what ran and in which frame.
    void Mark(const std::string& what) { log.push_back(what + "@" + std::to_string(Time::frameCount())); }
};

using Routines = Fixture;

TEST_F(Routines, RunsToTheFirstWaitAtOnceThenOneStepPerFrame) {
    // A coroutine made from a lambda reads its captures from the lambda object and does not copy
    // them. The lambda therefore has a name and outlives the routine's steps; written inline in
    // the StartCoroutine call, it would be gone at the first resume.
    auto body = [this]() -> Routine {
        Mark("a");
        co_await NextFrame();
        Mark("b");
        co_await NextFrame();
        Mark("c");
    };
    auto handle = host->StartCoroutine(body());
    EXPECT_THAT(log, ElementsAre("a@0"));
    EXPECT_TRUE(handle.running());
    // Two waits need two frames. The third frame shows that a finished routine adds nothing more.
    engine.StepFrames(3, kFrame);
    EXPECT_THAT(log, ElementsAre("a@0", "b@1", "c@2"));
    EXPECT_FALSE(handle.running());
    EXPECT_EQ(engine.runningRoutineCount(), 0);
}

TEST_F(Routines, WaitForSecondsUsesGameTimeAndRealtimeIgnoresTheScale) {
    auto game = [this]() -> Routine {
        co_await WaitForSeconds(0.1f);
        Mark("game");
    };
    auto real = [this]() -> Routine {
        co_await WaitForSecondsRealtime(0.1f);
        Mark("real");
    };
    // At scale 0 game time stands still, so only the real-time wait can end: three frames of 1/30
    // make 0.1 seconds, hence "real@3". The game wait starts to count after frame 5 and needs
    // three frames as well, hence "game@8".
    engine.time().timeScale = 0;
    host->StartCoroutine(game());
    host->StartCoroutine(real());
    engine.StepFrames(5, kFrame);
    EXPECT_THAT(log, ElementsAre("real@3"));
    engine.time().timeScale = 1;
    engine.StepFrames(4, kFrame);
    EXPECT_THAT(log, ElementsAre("real@3", "game@8"));
}

TEST_F(Routines, WaitUntilWaitWhileAndOperations) {
    // An operation is anything that can say whether it is still going. The test holds it by shared
    // pointer so that it can finish it from outside while the routine waits.
    struct Operation : IYieldInstruction {
        bool done = false;
        bool keepWaiting() const override { return !done; }
    };
    auto op = std::make_shared<Operation>();
    bool flag = false;
    auto body = [&, this]() -> Routine {
        co_await WaitUntil([&] { return flag; });
        Mark("until");
        co_await WaitWhile([&] { return flag; });
        Mark("while");
        co_await WaitFor(op);
        Mark("op");
    };
    host->StartCoroutine(body());
    engine.StepFrames(2, kFrame);
    // The flag is set after frame 2, so the first wait ends in frame 3. It is still set in frame
    // 4, which holds the second wait until it is cleared for frame 5. The operation is unfinished
    // in frame 6 and done for frame 7.
    flag = true;
    engine.StepFrames(2, kFrame);
    flag = false;
    engine.Step(kFrame);
    engine.Step(kFrame);
    op->done = true;
    engine.Step(kFrame);
    EXPECT_THAT(log, ElementsAre("until@3", "while@5", "op@7"));
}

TEST_F(Routines, EndOfFrameWaitsResumeInTheSameFrameAfterLateUpdate) {
    auto body = [this]() -> Routine {
        co_await WaitForEndOfFrame();
        Mark("end");
    };
    // A frame is run first so that the routine starts between frames 1 and 2. Its wait ends within
    // frame 2, not in the frame after.
    engine.Step(kFrame);
    host->StartCoroutine(body());
    engine.Step(kFrame);
    EXPECT_THAT(log, ElementsAre("end@2"));
}

TEST_F(Routines, StoppingAndNesting) {
    auto child = [this]() -> Routine {
        Mark("child");
        co_await NextFrame();
        Mark("child done");
    };
    auto parent = [&, this]() -> Routine {
        // Awaiting the child runs it up to its first wait at once, still inside StartCoroutine,
        // which gives "child@0". The parent goes on one frame after the child has finished: "child
        // done@1", then "parent@2".
        co_await child();
        Mark("parent");
    };
    auto forever = [this]() -> Routine {
        for (;;) {
            co_await NextFrame();
            Mark("tick");
        }
    };
    host->StartCoroutine(parent());
    auto ticking = host->StartCoroutine(forever());
    engine.Step(kFrame);
    // The routine has no end of its own, so without this stop there would be further ticks in
    // frames 2 and 3.
    host->StopCoroutine(ticking);
    engine.StepFrames(2, kFrame);
    EXPECT_THAT(log, ElementsAre("child@0", "child done@1", "tick@1", "parent@2"));
    EXPECT_FALSE(ticking.running());
}

TEST_F(Routines, DieWithTheirComponentAndStopWhenTheObjectIsDeactivated) {
    auto forever = [this]() -> Routine {
        for (;;) {
            co_await NextFrame();
            Mark("tick");
        }
    };
    auto a = host->StartCoroutine(forever());
    // Deactivating ends the routine for good and does not pause it. If it came back with the
    // object, frame 1 would log two ticks, one from each routine.
    go->SetActive(false);
    EXPECT_FALSE(a.running());
    go->SetActive(true);
    auto b = host->StartCoroutine(forever());
    engine.Step(kFrame);
    DestroyImmediate(host);
    engine.Step(kFrame);
    EXPECT_FALSE(b.running());
    EXPECT_THAT(log, ElementsAre("tick@1"));
}

TEST_F(Routines, ARoutineThatDestroysItsOwnComponentEndsSafely) {
    auto body = [this]() -> Routine {
        co_await NextFrame();
        DestroyImmediate(host);
        Mark("after destroy");  // the current step still finishes
        co_await NextFrame();
        Mark("never");
    };
    auto handle = host->StartCoroutine(body());
    // Frame 1 runs the destroy and the mark after it, up to the next wait. Frames 2 and 3 would
    // reach "never" if the routine were still scheduled.
    engine.StepFrames(3, kFrame);
    EXPECT_THAT(log, ElementsAre("after destroy@1"));
    EXPECT_FALSE(handle.running());
}

TEST_F(Routines, CannotStartOnAnInactiveObject) {
    std::vector<std::string> console;
    Console::SetSink([&](LogType, const std::string& text) { console.push_back(text); });
    go->SetActive(false);
    auto body = [this]() -> Routine {
        Mark("ran");
        co_return;
    };
    // The empty log shows that calling body() only creates the routine. Its first step runs when
    // StartCoroutine accepts it, so a refused routine has no effects.
    auto handle = host->StartCoroutine(body());
    // The sink writes to a local vector, so the console is reset before the checks: a failing
    // ASSERT would leave the function and skip a later reset.
    Console::Reset();
    EXPECT_FALSE(handle.running());
    EXPECT_TRUE(log.empty());
    ASSERT_EQ(console.size(), 1u);
    EXPECT_NE(console[0].find("inactive"), std::string::npos);
}

}  // namespace
}  // namespace Tamsel::Engine
