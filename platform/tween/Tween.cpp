/*
 * Moves scene objects toward end values over time. The public functions check the end value, read
 * the start value from the transform and add a tween to the current engine's runner, which is made
 * together with its frame hook on first use. Each frame the hook steps the active tweens: a step
 * turns elapsed time into a fraction, eases it and writes the result to the target. Finishing, by
 * time or by a kill, clears the active flag, and the tween leaves the list at the end of the next
 * pass.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rotation.h"

namespace Tamsel::Tweening {

// The tweens of one engine, stepped by one frame hook. The hook owns the runner, so the
// runner and its tweens go with the engine.
struct Tween::Access {
    struct Runner {
        std::vector<TweenHandle> tweens;
    };

    // The runners of the living engines; a runner whose engine has ended has expired.
    static std::map<const Engine::Engine*, std::weak_ptr<Runner>>& Runners() {
        // Allocated once and not deleted, so the map can still be used while other statics are
        // being destroyed at exit.
        static auto* runners = new std::map<const Engine::Engine*, std::weak_ptr<Runner>>();
        return *runners;
    }

    static std::shared_ptr<Runner> Find(const Engine::Engine& engine) {
        auto it = Runners().find(&engine);
        return it == Runners().end() ? nullptr : it->second.lock();
    }

    static std::shared_ptr<Runner> Get(Engine::Engine& engine) {
        if (auto runner = Find(engine)) return runner;
        std::erase_if(Runners(), [](const auto& entry) { return entry.second.expired(); });
        auto runner = std::make_shared<Runner>();
        Runners()[&engine] = runner;
        Engine::Engine* owner = &engine;
        // The lambda's copy of `runner` is the lasting strong reference, as the map holds a weak
        // one; without it the runner would expire once the caller let go.
        engine.AddFrameHook(Engine::FramePhase::EarlyUpdate, [runner, owner] { StepAll(*owner, *runner); });
        return runner;
    }

    static void StepAll(Engine::Engine& engine, Runner& runner) {
        const float dt = engine.time().deltaTime;
        // Tweens made by a completion in this pass take their first step next frame.
        const size_t count = runner.tweens.size();
        // Walks by index and copies the handle because a completion may add tweens, which can
        // reallocate the vector. The steps go in list order, so of two tweens on one property the
        // newer writes last and its value stands.
        for (size_t i = 0; i < count; ++i) {
            TweenHandle tween = runner.tweens[i];
            if (tween->active_) engine.Guard("in a tween step", [&] { tween->Step(dt); });
        }
        std::erase_if(runner.tweens, [](const TweenHandle& t) { return !t->active_; });
    }

    static TweenHandle Make(TweenProperty property, Engine::Transform& transform, float duration) {
        auto& engine = Engine::Engine::Current();
        TweenHandle tween(new Tween(property, transform.gameObject().shared_from_this(), duration));
        Get(engine)->tweens.push_back(tween);
        return tween;
    }
    static TweenHandle Move(TweenProperty property, Engine::Transform& transform, const glm::vec3& start,
                            const glm::vec3& end, float duration) {
        auto tween = Make(property, transform, duration);
        tween->startVector_ = start;
        tween->endVector_ = end;
        return tween;
    }
    static TweenHandle Turn(Engine::Transform& transform, const glm::quat& end, float duration) {
        auto tween = Make(TweenProperty::LocalRotation, transform, duration);
        tween->startRotation_ = transform.localRotation();
        tween->endRotation_ = glm::normalize(end);
        return tween;
    }
};

namespace {

bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TweenHandle Refuse(const char* what, const Engine::Transform& transform) {
    Engine::Console::LogWarning(std::string("Tween of ") + what + " of \"" + transform.name() +
                                "\": the end value is not finite; no tween");
    return nullptr;
}

}  // namespace

// `duration > 0` is false for NaN as well as for negatives, so both become 0.
Tween::Tween(TweenProperty property, const std::shared_ptr<Engine::GameObject>& target, float duration)
    : property_(property), target_(target), duration_(duration > 0 ? duration : 0) {}

// May be called midway. The elapsed time stays, so the value can jump at the next step: halfway,
// going from Linear to InQuad drops the eased fraction from 0.5 to 0.25.
Tween* Tween::SetEase(Ease ease) {
    ease_ = ease;
    return this;
}

Tween* Tween::OnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return this;
}

void Tween::Write(float fraction) {
    auto go = target_.lock();
    if (!Engine::IsAlive(go)) return;
    auto& t = go->transform();
    const bool end = fraction >= 1;
    const float e = Evaluate(ease_, fraction);
    switch (property_) {
        case TweenProperty::LocalPosition:
            t.set_localPosition(end ? endVector_ : glm::mix(startVector_, endVector_, e));
            break;
        case TweenProperty::Position: t.set_position(end ? endVector_ : glm::mix(startVector_, endVector_, e)); break;
        case TweenProperty::LocalRotation: {
            // q and -q are one rotation: turning toward the one on the start's side is the short way.
            const glm::quat toward = glm::dot(startRotation_, endRotation_) < 0 ? -endRotation_ : endRotation_;
            t.set_localRotation(end ? endRotation_ : glm::normalize(glm::slerp(startRotation_, toward, e)));
            break;
        }
    }
}

bool Tween::Step(float deltaSeconds) {
    if (!Engine::IsAlive(target_.lock())) {
        Finish(false);
        return false;
    }
    // Capped at the duration: with 0.5 s in all, 0.48 s elapsed and a frame of 0.1 s, it stops at
    // 0.5 and the fraction is exactly 1. Negative or NaN frame times add nothing.
    elapsed_ = std::min(elapsed_ + (deltaSeconds > 0 ? deltaSeconds : 0.0f), duration_);
    const float fraction = duration_ > 0 ? elapsed_ / duration_ : 1.0f;
    Write(fraction);
    // A tween killed by code that its write ran is over where it stands.
    if (active_ && fraction >= 1) Finish(true);
    return active_;
}

void Tween::Kill(bool complete) {
    if (!active_) return;
    if (complete && Engine::IsAlive(target_.lock())) {
        elapsed_ = duration_;
        Write(1);
        // Setting the transform may run code that ends this tween; finishing it again would
        // overrule that and could run the completion.
        if (!active_) return;
        Finish(true);
        return;
    }
    Finish(false);
}

void Tween::Finish(bool completed) {
    // Cleared before the callback runs, so a kill from inside it returns at once and the
    // completion is not run twice.
    active_ = false;
    completed_ = completed;
    if (completed && onComplete_) {
        // Run from a local, so the callback can call `OnComplete` on this tween without destroying
        // the function being executed; its captures are released on return.
        auto callback = std::move(onComplete_);
        onComplete_ = nullptr;
        callback();
    }
}

TweenHandle LocalMoveTo(Engine::Transform& transform, const glm::vec3& end, float duration) {
    if (!IsFinite(end)) return Refuse("the local position", transform);
    return Tween::Access::Move(TweenProperty::LocalPosition, transform, transform.localPosition(), end, duration);
}

TweenHandle MoveTo(Engine::Transform& transform, const glm::vec3& end, float duration) {
    if (!IsFinite(end)) return Refuse("the position", transform);
    return Tween::Access::Move(TweenProperty::Position, transform, transform.position(), end, duration);
}

TweenHandle LocalRotateTo(Engine::Transform& transform, const glm::quat& end, float duration) {
    // The squared length must reach 1e-12, a length of 1e-6, because a near-zero quaternion stands
    // for no definite rotation.
    if (!std::isfinite(end.w) || !IsFinite(glm::vec3(end.x, end.y, end.z)) || glm::dot(end, end) < 1e-12f) {
        return Refuse("the local rotation", transform);
    }
    return Tween::Access::Turn(transform, end, duration);
}

TweenHandle LocalRotateTo(Engine::Transform& transform, const glm::vec3& endDegrees, float duration) {
    if (!IsFinite(endDegrees)) return Refuse("the local rotation", transform);
    return LocalRotateTo(transform, Engine::Euler(endDegrees), duration);
}

int KillTweensOf(const Engine::GameObject& object, bool complete) {
    if (!Engine::Engine::HasCurrent()) return 0;
    auto runner = Tween::Access::Find(Engine::Engine::Current());
    if (!runner) return 0;
    // A copy: completions may make or kill tweens.
    const std::vector<TweenHandle> tweens = runner->tweens;
    int ended = 0;
    for (const auto& tween : tweens) {
        // Checked per tween, since a completion run earlier in this loop may have ended it; such a
        // tween is not counted.
        if (!tween->IsActive() || tween->target().get() != &object) continue;
        tween->Kill(complete);
        ++ended;
    }
    return ended;
}

int RunningTweenCount() {
    if (!Engine::Engine::HasCurrent()) return 0;
    auto runner = Tween::Access::Find(Engine::Engine::Current());
    if (!runner) return 0;
    // Finished tweens stay listed until the next pass removes them, so the list's size could count
    // too many.
    return static_cast<int>(std::count_if(runner->tweens.begin(), runner->tweens.end(),
                                          [](const TweenHandle& t) { return t->IsActive(); }));
}

}  // namespace Tamsel::Tweening
