// Tweens: a float moved from where it is to an end value over a duration, one step every
// frame of game time, through a getter and a setter.
//
//   auto tween = Tween::To([&] { return bar; }, [&](float v) { bar = v; }, 1.0f, 0.2f);
//   tween->OnUpdate([&] { label = Format(bar); });
//   tween->Kill();  // stops where it is; Kill(true) jumps to the end first
//
// A tween takes its start value from the getter when it is made and steps early in each later
// frame (before the components' Update), on the current engine. Its last step writes the end
// value exactly, then the completion callback runs and the tween is over. Easing by default:
// out-quad (fast at first, slowing to the end).
#pragma once

#include <functional>
#include <memory>

#include "platform/engine/Object.h"
#include "platform/tween/Ease.h"

namespace Tamsel::UI {

class Slider;

// The eases of the scene tweens (platform/tween/Ease.h): Evaluate gives the eased fraction.
using Tamsel::Tweening::Ease;
using Tamsel::Tweening::Evaluate;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Getter = std::function<float()>;
    using Setter = std::function<void(float)>;
    static constexpr Ease kDefaultEase = Ease::OutQuad;

    // Starts a tween on the current engine. A duration of 0 or less ends on the next frame.
    static std::shared_ptr<Tween> To(Getter getter, Setter setter, float endValue, float duration);
    ~Tween();

    Tween& SetEase(Ease ease);
    // Ties the tween to an engine object: once that is destroyed, the tween ends without
    // another step.
    Tween& SetLink(const std::shared_ptr<const Engine::Object>& object);
    // Runs after each step's setter.
    Tween& OnUpdate(std::function<void()> callback);
    // Runs once, after the last step (or a Kill(true)).
    Tween& OnComplete(std::function<void()> callback);

    // Ends the tween at once; with `complete`, first writes the end value and runs the
    // completion as the last step would. A tween that is over ignores it.
    void Kill(bool complete = false);

    bool IsActive() const { return active_; }
    bool IsComplete() const { return completed_; }
    float startValue() const { return start_; }
    float endValue() const { return end_; }
    float duration() const { return duration_; }
    float elapsed() const { return elapsed_; }

private:
    Tween(Getter getter, Setter setter, float endValue, float duration);
    void Step(float deltaSeconds);
    void Write(float fraction);
    void Finish(bool completed);

    Getter getter_;
    Setter setter_;
    float start_ = 0;
    float end_ = 0;
    float duration_ = 0;
    float elapsed_ = 0;
    Ease ease_ = kDefaultEase;
    bool linked_ = false;
    std::weak_ptr<const Engine::Object> link_;
    std::function<void()> onUpdate_;
    std::function<void()> onComplete_;
    bool active_ = true;
    bool completed_ = false;
};

// Tweens a slider's value; stops by itself once the slider is destroyed.
std::shared_ptr<Tween> TweenValue(const std::shared_ptr<Slider>& slider, float endValue, float duration);

}  // namespace Tamsel::UI
