// Tweens over the frame loop: values along the way, the exact end, kills with and without
// completion, a tween's own callbacks killing it, and a slider tween outliving its slider.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Tween.h"

namespace {

using namespace Tamsel::UI;
namespace Engine = Tamsel::Engine;

// Seconds per frame; a tween of 0.2 s takes four of them.
constexpr float kFrame = 0.05f;

class TweenTest : public ::testing::Test {
protected:
    // Tweens the fixture's own value through a getter and a setter, so tests can watch it move. It
    // starts from whatever the value holds at the call.
    std::shared_ptr<Tween> Run(float to, float seconds) {
        return Tween::To([this] { return value; }, [this](float v) { value = v; }, to, seconds);
    }
    Engine::Engine engine;
    float value = 0;
};

TEST_F(TweenTest, StepsEachFrameWithOutQuadAndEndsExactly) {
    value = 2;
    std::vector<float> seen;
    int completions = 0;
    auto tween = Run(4, 0.2f);
    // The callbacks can be attached after the tween is made, because its first step waits for the
    // next frame.
    tween->OnUpdate([&] { seen.push_back(value); }).OnComplete([&] { ++completions; });
    EXPECT_FLOAT_EQ(tween->startValue(), 2);
    EXPECT_TRUE(seen.empty());  // nothing moves in the frame it was made
    // Two frames more than the tween needs, to show that it stops updating and completes only
    // once.
    engine.StepFrames(6, kFrame);
    // Out-quad over four frames: 1 - (1 - t)^2 of the way at t = 1/4, 1/2, 3/4, 1.
    ASSERT_EQ(seen.size(), 4u);
    // At t = 1/4 this is 1 - 0.75 * 0.75 = 0.4375 of the way from 2 to 4, so 2.875.
    EXPECT_FLOAT_EQ(seen[0], 2 + 2 * 0.4375f);
    EXPECT_FLOAT_EQ(seen[1], 2 + 2 * 0.75f);
    EXPECT_FLOAT_EQ(seen[2], 2 + 2 * 0.9375f);
    // Compared exactly: the last step must land on the target itself, with no rounding left over.
    EXPECT_EQ(seen[3], 4.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween->IsActive());
    EXPECT_TRUE(tween->IsComplete());
}

TEST_F(TweenTest, KillStopsWhereItIsUnlessAskedToComplete) {
    int completions = 0;
    auto stopped = Run(10, 1.0f);
    stopped->SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    // Two frames of 0.25 s are half of the second, and linear easing puts the value halfway from 0
    // to 10. The four frames after the kill would have carried it to the end.
    engine.StepFrames(2, 0.25f);
    stopped->Kill();
    const float where = value;
    engine.StepFrames(4, 0.25f);
    EXPECT_FLOAT_EQ(where, 5);
    EXPECT_EQ(value, where);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(stopped->IsComplete());

    auto completed = Run(-3, 1.0f);
    completed->OnComplete([&] { ++completions; });
    // Jumps from 5 straight to -3 and raises the completion within the call; no frame is stepped.
    completed->Kill(true);
    EXPECT_EQ(value, -3);
    EXPECT_EQ(completions, 1);
    completed->Kill(true);  // over: ignored
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ZeroDurationEndsOnTheNextFrameAndACallbackMayKillItsTween) {
    // A duration of zero still waits for a frame, then goes straight to the target.
    auto instant = Run(7, 0);
    engine.Step(kFrame);
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(instant->IsComplete());

    value = 0;
    int updates = 0;
    std::shared_ptr<Tween> self;
    self = Run(1, 1.0f);
    // Captures self by reference: a copy would have the tween hold a pointer to itself through its
    // own callback. The kill comes in the middle of the tween's update, and the remaining four
    // frames must not call it again.
    self->OnUpdate([&] {
        ++updates;
        self->Kill();
    });
    engine.StepFrames(5, kFrame);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(self->IsActive());
    self.reset();
}

TEST_F(TweenTest, SliderTweenRaisesChangesAndEndsWithItsSlider) {
    auto object = Engine::GameObject::Create("Bar");
    auto slider = object->AddComponent<Slider>();
    std::vector<float> changes;
    slider->onChanged.AddListener([&](float v) { changes.push_back(v); });
    // Lasts two frames of 0.05 s, each raising one change; the third frame stepped adds none.
    auto tween = TweenValue(slider, 1.0f, 0.1f);
    engine.StepFrames(3, kFrame);
    EXPECT_EQ(slider->value(), 1.0f);
    EXPECT_EQ(changes.size(), 2u);

    auto second = TweenValue(slider, 0.0f, 1.0f);
    engine.Step(kFrame);
    // The tween is one frame into its twenty. The local slider pointer is still held, yet the
    // tween must end, and without counting as complete.
    Engine::DestroyImmediate(object);
    engine.StepFrames(2, kFrame);
    EXPECT_FALSE(second->IsActive());
    EXPECT_FALSE(second->IsComplete());
}

TEST_F(TweenTest, EasingsMeetAtTheEnds) {
    for (Ease ease : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad}) {
        EXPECT_EQ(Evaluate(ease, 0), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1), 1.0f);
        EXPECT_EQ(Evaluate(ease, 2), 1.0f);  // held to the range
    }
    // Where the two halves of the curve meet.
    EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuad, 0.5f), 0.5f);
}

}  // namespace
