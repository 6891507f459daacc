// Tweens of scene objects on a stepped clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Rotation.h"
#include "platform/tween/Tween.h"
#include "tests/support/ConsoleLines.h"

namespace Tamsel::Tweening {
namespace {

using Engine::GameObject;
using ::testing::ElementsAre;

// Checks eases by value and tweens by stepping an engine and reading the target's transform.
// LocalMoveTo, MoveTo and LocalRotateTo register a tween on the current engine, engine steps
// advance the running ones, and a tween leaves the running count when it finishes, is killed or
// loses its target. Tests follow that through RunningTweenCount, IsActive, IsComplete and the
// OnComplete calls, which they count or record in order. The 0.1 s step makes durations easy to
// count in frames: 0.4 s takes four.
constexpr float kFrame = 0.1f;

TEST(Eases, StartMiddleAndEndOfEachEase) {
    struct Case {
        Ease ease;
        float quarter, middle, threeQuarters;
    };
    // The curve 1 - 2^(-10t) stops just short of 1 at t = 1, so it is divided by its own end
    // value; the half is 0.96875 / 0.99902, about 0.9697. InOutFlash squeezes it into each half,
    // which gives about 0.015 at a quarter.
    const float flashQuarter = (1 - std::exp2(-2.5f)) / (1 - std::exp2(-10.0f));
    const float flashHalf = (1 - std::exp2(-5.0f)) / (1 - std::exp2(-10.0f));
    const std::vector<Case> cases = {
        {Ease::Linear, 0.25f, 0.5f, 0.75f},
        {Ease::InQuad, 0.0625f, 0.25f, 0.5625f},
        {Ease::OutQuad, 0.4375f, 0.75f, 0.9375f},
        {Ease::InOutQuad, 0.125f, 0.5f, 0.875f},
        {Ease::InOutSine, 0.5f - 0.5f * std::cos(3.14159265f / 4), 0.5f, 0.5f + 0.5f * std::cos(3.14159265f / 4)},
        {Ease::Flash, flashQuarter, flashHalf, (1 - std::exp2(-7.5f)) / (1 - std::exp2(-10.0f))},
        {Ease::InOutFlash, 0.5f * (1 - flashHalf), 0.5f, 0.5f * (1 + flashHalf)},
    };
    for (const auto& c : cases) {
        const int id = static_cast<int>(c.ease);
        EXPECT_EQ(Evaluate(c.ease, 0), 0.0f) << id;
        EXPECT_NEAR(Evaluate(c.ease, 0.25f), c.quarter, 1e-5f) << id;
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.middle, 1e-5f) << id;
        EXPECT_NEAR(Evaluate(c.ease, 0.75f), c.threeQuarters, 1e-5f) << id;
        EXPECT_EQ(Evaluate(c.ease, 1), 1.0f) << id;  // exactly
        EXPECT_EQ(Evaluate(c.ease, -3), 0.0f) << id;
        EXPECT_EQ(Evaluate(c.ease, 7), 1.0f) << id;
        // NaN fails every ordered comparison, so it could slip past a plain range clamp; it has to
        // count as the start.
        EXPECT_EQ(Evaluate(c.ease, std::numeric_limits<float>::quiet_NaN()), 0.0f) << id;
        // Every ease goes one way, start to end.
        float last = 0;
        for (int i = 1; i <= 100; ++i) {
            const float v = Evaluate(c.ease, i / 100.0f);
            EXPECT_GE(v, last) << id << " at " << i;
            last = v;
        }
    }
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

class TweenTest : public ::testing::Test {
protected:
    // Declared before `object` so that an engine exists when the object is created; members are
    // destroyed in reverse order, so the object pointer is released first.
    Engine::Engine engine;
    std::shared_ptr<GameObject> object = GameObject::Create("Moved");
};

TEST_F(TweenTest, ALocalMoveStepsEachFrameWithItsEaseAndEndsExactlyOnItsEnd) {
    std::vector<std::string> calls;
    auto tween = LocalMoveTo(object->transform(), {10, 0, -4}, 0.4f);
    tween->OnComplete([&] { calls.push_back("done"); });
    EXPECT_EQ(tween->ease(), Ease::OutQuad);
    EXPECT_EQ(object->transform().localPosition(), glm::vec3(0.0f));  // nothing before the next frame
    std::vector<float> xs;
    // One step more than the four it needs: the fifth shows that it stays on its end and that
    // `done` is not called again.
    for (int i = 0; i < 5; ++i) {
        engine.Step(kFrame);
        xs.push_back(object->transform().localPosition().x);
    }
    ASSERT_EQ(xs.size(), 5u);
    // OutQuad at a quarter of the time is 1 - 0.75^2 = 0.4375, times the distance of 10.
    EXPECT_NEAR(xs[0], 4.375f, 1e-4f);
    EXPECT_NEAR(xs[1], 7.5f, 1e-4f);
    EXPECT_NEAR(xs[2], 9.375f, 1e-4f);
    EXPECT_EQ(object->transform().localPosition(), glm::vec3(10, 0, -4));
    EXPECT_THAT(calls, ElementsAre("done"));
    EXPECT_FALSE(tween->IsActive());
    EXPECT_TRUE(tween->IsComplete());
    EXPECT_EQ(RunningTweenCount(), 0);
}

TEST_F(TweenTest, FlashEndsExactlyOnTheEndValueOfAWorldMoveUnderAParent) {
    auto parent = GameObject::Create("Parent");
    // Offset and scale make world and local positions differ: the world end (0.3, 1.7, -2.9) is
    // (-0.35, -0.15, -2.95) locally, so a move that mixed them up would miss.
    parent->transform().set_position({1, 2, 3});
    parent->transform().set_localScale({2, 2, 2});
    object->SetParent(parent);
    for (Ease ease : {Ease::Flash, Ease::InOutFlash, Ease::InOutSine}) {
        const glm::vec3 end(0.3f, 1.7f, -2.9f);
        object->transform().set_position({5, 5, 5});
        MoveTo(object->transform(), end, 0.7f)->SetEase(ease);
        engine.StepFrames(3, kFrame);
        const glm::vec3 between = object->transform().position();
        EXPECT_GT(glm::length(between - end), 1e-3f);
        // Eight frames in all against the seven of 0.7 s, so rounding in the summed time cannot
        // leave the tween unfinished.
        engine.StepFrames(5, kFrame);
        EXPECT_NEAR(glm::length(object->transform().position() - end), 0, 1e-5f);
        EXPECT_EQ(RunningTweenCount(), 0);
    }
}

TEST_F(TweenTest, ALocalRotationTakesTheShorterWayRound) {
    struct Case {
        float from, to, middle;
    };
    const std::vector<Case> cases = {
        {350, 10, 0},                               // across 0, not back through 180
        {10, 350, 0},   {0, 90, 45}, {300, 60, 0},  // 120 degrees through 0
        {90, 260, 175},                             // 170 degrees the positive way
    };
    for (const auto& c : cases) {
        object->transform().set_localEulerAngles({0, c.from, 0});
        LocalRotateTo(object->transform(), glm::vec3(0, c.to, 0), 1.0f)->SetEase(Ease::Linear);
        // Half of the second has passed, so a linear turn stands at its middle: 350 to 10 must be
        // at 0, where the long way round would be at 180.
        engine.StepFrames(5, kFrame);
        const float yaw = object->transform().localEulerAngles().y;
        // Compares angles modulo 360: a yaw of 359.99 is 0.01 away from 0, not 359.99.
        const float off = std::fabs(std::remainder(yaw - c.middle, 360.0f));
        EXPECT_LT(off, 0.05f) << c.from << " to " << c.to << " is at " << yaw;
        engine.StepFrames(5, kFrame);
        EXPECT_LT(std::fabs(std::remainder(object->transform().localEulerAngles().y - c.to, 360.0f)), 0.01f);
    }
}

TEST_F(TweenTest, KillWithoutCompletingStopsWhereItIsAndWithCompletingJumpsToTheEnd) {
    int completions = 0;
    auto stay = LocalMoveTo(object->transform(), {10, 0, 0}, 1.0f);
    stay->SetEase(Ease::Linear)->OnComplete([&] { ++completions; });
    engine.StepFrames(3, kFrame);
    // Three tenths of a linear move by 10 leave x at 3; the check after three more frames shows
    // that nothing moves it any further.
    stay->Kill();
    EXPECT_NEAR(object->transform().localPosition().x, 3, 1e-4f);
    engine.StepFrames(3, kFrame);
    EXPECT_NEAR(object->transform().localPosition().x, 3, 1e-4f);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(stay->IsComplete());

    auto jump = LocalMoveTo(object->transform(), {-6, 0, 0}, 1.0f);
    jump->OnComplete([&] { ++completions; });
    engine.Step(kFrame);
    jump->Kill(true);
    EXPECT_EQ(object->transform().localPosition(), glm::vec3(-6, 0, 0));
    EXPECT_EQ(completions, 1);
    jump->Kill(true);  // over: nothing more
    // `stay` was killed at x = 3; completing it now would drag the object to 10 and raise the
    // count.
    stay->Kill(true);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(object->transform().localPosition(), glm::vec3(-6, 0, 0));
}

TEST_F(TweenTest, KillingAllOfATargetsTweensLeavesOtherTargetsRunning) {
    auto other = GameObject::Create("Other");
    std::vector<std::string> calls;
    LocalMoveTo(object->transform(), {1, 0, 0}, 1.0f)->OnComplete([&] { calls.push_back("move"); });
    LocalRotateTo(object->transform(), glm::vec3(0, 90, 0), 1.0f)->OnComplete([&] { calls.push_back("turn"); });
    LocalMoveTo(other->transform(), {5, 0, 0}, 0.5f)->OnComplete([&] { calls.push_back("other"); });
    engine.Step(kFrame);
    EXPECT_EQ(RunningTweenCount(), 3);

    // A completing kill puts the targets on their ends and runs the callbacks inside the call; the
    // result is the number of tweens it ended.
    EXPECT_EQ(KillTweensOf(*object, true), 2);
    EXPECT_THAT(calls, ElementsAre("move", "turn"));  // in the order they were made
    EXPECT_EQ(object->transform().localPosition(), glm::vec3(1, 0, 0));
    EXPECT_EQ(RunningTweenCount(), 1);
    EXPECT_EQ(KillTweensOf(*object), 0);

    LocalMoveTo(object->transform(), {2, 0, 0}, 1.0f)->OnComplete([&] { calls.push_back("again"); });
    EXPECT_EQ(KillTweensOf(object->transform()), 1);
    // Ten frames cover both the 0.5 s move of `other` and the 1 s move just killed, whose `again`
    // must stay absent.
    engine.StepFrames(10, kFrame);
    EXPECT_THAT(calls, ElementsAre("move", "turn", "other"));
    EXPECT_EQ(object->transform().localPosition(), glm::vec3(1, 0, 0));
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedEndsSilently) {
    int completions = 0;
    auto tween = MoveTo(object->transform(), {3, 0, 0}, 0.5f);
    tween->OnComplete([&] { ++completions; });
    engine.Step(kFrame);
    Engine::Destroy(object);  // at the end of the next frame
    engine.StepFrames(10, kFrame);
    EXPECT_FALSE(tween->IsActive());
    EXPECT_FALSE(tween->IsComplete());
    EXPECT_EQ(completions, 0);
    // Asking for completion after the target is gone must not bring the callback back.
    tween->Kill(true);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(RunningTweenCount(), 0);

    // Destroyed at once: gone from the next step on.
    auto second = GameObject::Create("Second");
    auto t2 = LocalMoveTo(second->transform(), {1, 1, 1}, 0.3f);
    t2->OnComplete([&] { ++completions; });
    Engine::DestroyImmediate(second);
    engine.StepFrames(5, kFrame);
    EXPECT_FALSE(t2->IsActive());
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, CompletionsChainTweensAndAThrowingCompletionSparesTheOthers) {
    Testing::ConsoleLines console;
    auto other = GameObject::Create("Other");
    std::vector<std::string> calls;
    LocalMoveTo(object->transform(), {1, 0, 0}, 0.2f)->OnComplete([&] {
        calls.push_back("first");
        // Made while the engine is stepping its tweens. It does not finish in that same step but
        // takes two frames of its own, so `second` comes in frame 4.
        LocalMoveTo(object->transform(), {2, 0, 0}, 0.2f)->OnComplete([&] { calls.push_back("second"); });
    });
    LocalMoveTo(other->transform(), {1, 0, 0}, 0.2f)->OnComplete([&] {
        calls.push_back("thrower");
        // The exception costs one console line and nothing else: `after`, made later and ending in
        // the same frame, still completes.
        throw std::runtime_error("bad completion");
    });
    LocalMoveTo(other->transform(), {0, 1, 0}, 0.2f)->OnComplete([&] { calls.push_back("after"); });
    engine.StepFrames(2, kFrame);
    EXPECT_THAT(calls, ElementsAre("first", "thrower", "after"));
    EXPECT_EQ(console.lines.size(), 1u);
    engine.StepFrames(2, kFrame);
    EXPECT_THAT(calls, ElementsAre("first", "thrower", "after", "second"));
    EXPECT_EQ(object->transform().localPosition(), glm::vec3(2, 0, 0));
}

TEST_F(TweenTest, ZeroOrBadDurationsEndOnTheNextFrameAndBadEndsMakeNoTween) {
    Testing::ConsoleLines console;
    auto zero = LocalMoveTo(object->transform(), {4, 0, 0}, 0);
    // Both moves end in the same frame, in the order they were made, so the later one's 5 is what
    // remains.
    auto nan = LocalMoveTo(object->transform(), {5, 0, 0}, std::numeric_limits<float>::quiet_NaN());
    engine.Step(kFrame);
    EXPECT_TRUE(zero->IsComplete());
    EXPECT_TRUE(nan->IsComplete());
    EXPECT_EQ(object->transform().localPosition(), glm::vec3(5, 0, 0));

    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(LocalMoveTo(object->transform(), {inf, 0, 0}, 1), nullptr);
    EXPECT_EQ(MoveTo(object->transform(), {0, std::nanf(""), 0}, 1), nullptr);
    EXPECT_EQ(LocalRotateTo(object->transform(), glm::vec3(0, inf, 0), 1), nullptr);
    // A quaternion of length zero cannot be normalised into a rotation.
    EXPECT_EQ(LocalRotateTo(object->transform(), glm::quat(0, 0, 0, 0), 1), nullptr);
    // One line for each refused end; the bad durations above logged nothing.
    EXPECT_EQ(console.lines.size(), 4u);
    EXPECT_EQ(RunningTweenCount(), 0);
}

TEST(TweenEngines, TweensBelongToTheEngineTheyWereMadeOn) {
    auto outer = std::make_unique<Engine::Engine>();
    auto a = GameObject::Create("A");
    auto ta = LocalMoveTo(a->transform(), {1, 0, 0}, 1.0f);
    {
        Engine::Engine inner;
        auto b = GameObject::Create("B");
        LocalMoveTo(b->transform(), {1, 0, 0}, 1.0f);
        // The inner engine is the current one while it lives, so the count sees the tween of `b`
        // and not that of `a`. When it goes, the outer engine is current again and its tween is
        // still waiting for a step.
        EXPECT_EQ(RunningTweenCount(), 1);
        EXPECT_EQ(KillTweensOf(*a), 0);  // not this engine's
        inner.Step(kFrame);
        EXPECT_EQ(a->transform().localPosition(), glm::vec3(0.0f));
    }
    EXPECT_EQ(RunningTweenCount(), 1);
    outer->Step(kFrame);
    EXPECT_GT(a->transform().localPosition().x, 0.0f);
}

}  // namespace
}  // namespace Tamsel::Tweening
