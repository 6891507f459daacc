// Tweens of scene objects: an object's local position, local rotation or world position moved
// from where it is to an end value over a duration of game time, with an ease (Ease.h).
//
//   auto turn = Tweening::LocalRotateTo(avatar->transform(), {0, 90, 0}, 0.5f);
//   turn->OnComplete([&] { SitDown(); });
//   Tweening::MoveTo(effect->transform(), target, 3.0f)->SetEase(Tweening::Ease::InOutFlash);
//   Tweening::KillTweensOf(*hud);   // every running tween of the HUD, without completing
//
// A tween takes its start value when it is made and steps once a frame, early in each later
// frame (before the components' Update), through one frame hook of the current engine. Its
// last step writes the end value exactly, then its completion runs and the tween is over. A
// rotation takes the shorter way round. A tween whose object is destroyed ends silently at
// its next step: no write, no completion. A completion that throws is logged as an exception
// of the frame hook and the other tweens go on.
#pragma once

#include <functional>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/GameObject.h"
#include "platform/tween/Ease.h"

namespace Tamsel::Tweening {

enum class TweenProperty { LocalPosition, LocalRotation, Position };

class Tween {
public:
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween* SetEase(Ease ease);
    // Runs once, after the last step (or a Kill(true)); a later call replaces it.
    Tween* OnComplete(std::function<void()> callback);

    // Ends the tween at once; with `complete`, first writes the end value and runs the
    // completion as the last step would. A tween that is over ignores it.
    void Kill(bool complete = false);

    bool IsActive() const { return active_; }
    bool IsComplete() const { return completed_; }
    TweenProperty property() const { return property_; }
    std::shared_ptr<Engine::GameObject> target() const { return target_.lock(); }
    float duration() const { return duration_; }
    float elapsed() const { return elapsed_; }
    Ease ease() const { return ease_; }

    // Internal to the tween runner.
    struct Access;

private:
    friend struct Access;
    Tween(TweenProperty property, const std::shared_ptr<Engine::GameObject>& target, float duration);
    // Advances by a frame; false once the tween is over.
    bool Step(float deltaSeconds);
    void Write(float fraction);
    void Finish(bool completed);

    TweenProperty property_;
    std::weak_ptr<Engine::GameObject> target_;
    glm::vec3 startVector_{0.0f}, endVector_{0.0f};
    glm::quat startRotation_{1, 0, 0, 0}, endRotation_{1, 0, 0, 0};
    float duration_ = 0;
    float elapsed_ = 0;
    Ease ease_ = kDefaultEase;
    std::function<void()> onComplete_;
    bool active_ = true;
    bool completed_ = false;
};

using TweenHandle = std::shared_ptr<Tween>;

// Tweens on the current engine. A duration of 0 or less (or not a number) ends on the next
// frame; an end value that is not finite is refused with a console line and gives none.
TweenHandle LocalMoveTo(Engine::Transform& transform, const glm::vec3& end, float duration);
TweenHandle MoveTo(Engine::Transform& transform, const glm::vec3& end, float duration);
// To the local Euler angles `endDegrees` (applied Z, X, Y), the shorter way round.
TweenHandle LocalRotateTo(Engine::Transform& transform, const glm::vec3& endDegrees, float duration);
TweenHandle LocalRotateTo(Engine::Transform& transform, const glm::quat& end, float duration);

// Kills every running tween of the object (with `complete`: each writes its end value and
// runs its completion first, in the order they were made); returns how many it ended.
int KillTweensOf(const Engine::GameObject& object, bool complete = false);
inline int KillTweensOf(const Engine::Transform& transform, bool complete = false) {
    return KillTweensOf(transform.gameObject(), complete);
}
// The running tweens of the current engine.
int RunningTweenCount();

}  // namespace Tamsel::Tweening
