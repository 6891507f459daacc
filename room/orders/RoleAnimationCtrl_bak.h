// The order player of a room avatar: clips wanted by the avatar controller, each an order
// with a tag, a start rule and a completion rule with its callback, played one after another
// on the avatar's animator. Each order starts with a 0.3 s cross-fade entering its clip 0.1 s
// in, on layers 0 and 1; its progress counts only while its clip is layer 0's current state;
// its callback runs once when it completes. The controller calls Step once per frame after
// the animation step.
//
//   player.AddOrder(std::make_shared<AniOrder>("Stand_Hello", "Talk", CompleteTimeMode::NormalizedTime,
//                                              0.9f, [&] { ... }));
//
// A callback may clear or refill the queue, or destroy the avatar that owns the player: the
// player keeps the order (and its callback) alive while it runs and touches nothing after.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace Tamsel::Engine {
class Animator;
}

namespace Tamsel {

// What the player needs of its avatar controller: whether a member record is bound, and the
// avatar's animator (none when it has none).
class RoleAnimationTarget {
public:
    virtual ~RoleAnimationTarget() = default;
    virtual bool HasMemberRecord() const = 0;
    virtual std::shared_ptr<Engine::Animator> GetAnimator() const = 0;
};

class RoleAnimationCtrl_bak {
public:
    enum class CompleteTimeMode : int { Infinity = 0, FixedTime = 1, NormalizedTime = 2 };
    enum class SameAniOverrideMode : int { Continue = 0, Restart = 1 };

    static constexpr float kCrossFadeSeconds = 0.3f;
    static constexpr float kEnterOffsetSeconds = 0.1f;

    class AniOrder {
    public:
        using Callback = std::function<void()>;
        AniOrder(std::string _aniName, std::string _tag, CompleteTimeMode _timeMode, float _completeTime,
                 Callback _action = {}, SameAniOverrideMode _sameAniMode = SameAniOverrideMode::Continue,
                 float _crossFadeInFixedTime = 0.3f);
        // Refills the order as the constructor does.
        AniOrder& Reset(std::string _aniName, std::string _tag, CompleteTimeMode _timeMode, float _completeTime,
                        Callback _action = {}, SameAniOverrideMode _sameAniMode = SameAniOverrideMode::Continue,
                        float _crossFadeInFixedTime = 0.3f);
        // A new callback, and the order may complete again.
        AniOrder& ResetAction(Callback _action);
        AniOrder& ResetAction(Callback _action, CompleteTimeMode _timeMode, float _completeTime);

        const std::string& aniName() const { return aniName_; }
        void set_aniName(std::string name);
        int32_t hashID() const { return hashID_; }

        std::string tag;
        SameAniOverrideMode sameAniMode = SameAniOverrideMode::Continue;
        CompleteTimeMode timeMode = CompleteTimeMode::Infinity;
        float completeTime = 0;
        Callback onComplete;
        float crossFadeInFixedTime = 0.3f;  // not applied: every order starts with the player's fade
        bool hasComplete = false;
        float curLastTime = 0;
        bool hasStart = false;

    private:
        std::string aniName_;
        int32_t hashID_ = 0;
    };

    explicit RoleAnimationCtrl_bak(RoleAnimationTarget& _roleCtrl) : roleCtrl_(_roleCtrl) {}

    RoleAnimationCtrl_bak& AddOrder(std::shared_ptr<AniOrder> aniOrder);
    // Drops the current order and the queue; their callbacks never run.
    RoleAnimationCtrl_bak& ClearOrder();
    // One frame of the player, after the animation step.
    void Step(float deltaTime);

    // Cross-fades (settling what is pending first) on layers 0 and 1, entering 0.1 s in; the
    // layer argument is not used.
    void PlayAni(const std::string& aniName, float crossFadeDuring, int layer = 0);
    // Plays the state from its start on layers 0 and 1 without a cross-fade.
    void PlayAniDirectly(const std::string& aniName, int layer = 0);
    // Layer 0's normalized time while its current state is the last clip started; -1 otherwise.
    float curTargetAniHasPlayedNormalizedTime() const;

    std::shared_ptr<AniOrder> curOrder() const { return curOrder_; }
    void set_curOrder(std::shared_ptr<AniOrder> order) { curOrder_ = std::move(order); }
    const std::string& curTargetAniTag() const { return curTargetAniTag_; }
    void set_curTargetAniTag(std::string tag) { curTargetAniTag_ = std::move(tag); }
    const std::string& curTargetAniName() const { return curTargetAniName_; }
    void set_curTargetAniName(std::string name) { curTargetAniName_ = std::move(name); }
    size_t queuedCount() const { return orderQueue_.size(); }

private:
    RoleAnimationTarget& roleCtrl_;
    std::deque<std::shared_ptr<AniOrder>> orderQueue_;
    std::shared_ptr<AniOrder> curOrder_;
    std::string curTargetAniTag_;
    std::string curTargetAniName_;
};

}  // namespace Tamsel
