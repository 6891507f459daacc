/*
 * Drives a float towards its end value from a per-frame engine hook. To registers the hook, the
 * hook calls Step, Step advances the clock and calls Write, and Write runs the setter before the
 * update callback. Step and Kill both end in Finish, which clears active_; the hook then removes
 * itself.
 */
#include "platform/ui/Tween.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/ui/Slider.h"

namespace Tamsel::UI {

Tween::Tween(Getter getter, Setter setter, float endValue, float duration)
    : getter_(std::move(getter)), setter_(std::move(setter)), end_(endValue), duration_(duration) {
    if (getter_) start_ = getter_();
}

Tween::~Tween() = default;

std::shared_ptr<Tween> Tween::To(Getter getter, Setter setter, float endValue, float duration) {
    std::shared_ptr<Tween> tween(new Tween(std::move(getter), std::move(setter), endValue, duration));
    // The hook holds the tween while it runs and takes itself off once the tween is over, so
    // the tween never has to reach the engine again (it may outlive it).
    auto& engine = Engine::Engine::Current();
    // The id exists only after AddFrameHook returns, so the lambda shares a box that is filled in
    // afterwards.
    auto hookId = std::make_shared<int>(0);
    *hookId = engine.AddFrameHook(Engine::FramePhase::EarlyUpdate, [tween, hookId, &engine] {
        if (tween->active_) tween->Step(Engine::Time::deltaTime());
        // Tested after the step, so a tween that just finished drops its hook in the same frame;
        // one killed between frames is held until the hook next runs.
        if (!tween->active_) engine.RemoveFrameHook(*hookId);
    });
    return tween;
}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetLink(const std::shared_ptr<const Engine::Object>& object) {
    // An expired link_ looks the same as one never set; this flag tells them apart, so unlinked
    // tweens keep running.
    linked_ = true;
    link_ = object;
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    onUpdate_ = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}

void Tween::Write(float fraction) {
    const float value = fraction >= 1 ? end_ : start_ + (end_ - start_) * Evaluate(ease_, fraction);
    if (setter_) setter_(value);
    if (onUpdate_) onUpdate_();
}

void Tween::Step(float deltaSeconds) {
    // Checked before writing, so the setter isn't run for a destroyed object; the completion
    // callback is skipped too.
    if (linked_ && !Engine::IsAlive(link_.lock())) {
        Finish(false);
        return;
    }
    // Clamped at both ends: with a duration of 0.2 and steps of 0.15, elapsed_ goes 0.15, then
    // 0.2, so the fraction ends at exactly 1. A negative delta counts as 0.
    elapsed_ = std::min(elapsed_ + std::max(deltaSeconds, 0.0f), std::max(duration_, 0.0f));
    const float fraction = duration_ > 0 ? elapsed_ / duration_ : 1.0f;
    // The tween may be killed by its own callbacks; it is then over where it stands.
    Write(fraction);
    if (active_ && fraction >= 1) Finish(true);
}

void Tween::Kill(bool complete) {
    if (!active_) return;
    if (complete) {
        elapsed_ = std::max(duration_, 0.0f);
        Write(1);
        // The setter or update callback may have killed the tween; finishing again would overwrite
        // completed_ and could run the completion.
        if (!active_) return;
    }
    Finish(complete);
}

void Tween::Finish(bool completed) {
    // Cleared before the callback, so a Kill from inside onComplete_ does nothing.
    active_ = false;
    completed_ = completed;
    if (completed && onComplete_) onComplete_();
}

std::shared_ptr<Tween> TweenValue(const std::shared_ptr<Slider>& slider, float endValue, float duration) {
    // Held weakly because the engine hook owns these lambdas and would otherwise keep the slider
    // alive until the tween ends.
    std::weak_ptr<Slider> weak = slider;
    auto tween = Tween::To(
        [weak] {
            auto s = weak.lock();
            return s ? s->value() : 0.0f;
        },
        [weak](float value) {
            if (auto s = weak.lock()) s->set_value(value);
        },
        endValue, duration);
    tween->SetLink(slider);
    return tween;
}

}  // namespace Tamsel::UI
