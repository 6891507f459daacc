/*
 * Plays queued clips in turn on an animator that is fetched anew in each call, since the avatar
 * may have none. Step takes an order from the queue, starts its clip once, measures its progress
 * on layer 0 and fires its callback. The order's own hasStart and hasComplete flags tell Step
 * which of these is due. The callback may change the order or the queue, so running it is the last
 * thing Step does.
 */
#include "room/orders/RoleAnimationCtrl_bak.h"

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorHelper.h"

namespace Tamsel {

using AniOrder = RoleAnimationCtrl_bak::AniOrder;

AniOrder::AniOrder(std::string _aniName, std::string _tag, CompleteTimeMode _timeMode, float _completeTime,
                   Callback _action, SameAniOverrideMode _sameAniMode, float _crossFadeInFixedTime) {
    Reset(std::move(_aniName), std::move(_tag), _timeMode, _completeTime, std::move(_action), _sameAniMode,
          _crossFadeInFixedTime);
}

// Clearing both flags and the elapsed time lets a finished order play again. Queued again without
// this, it would be taken and passed over with no clip started and no callback.
AniOrder& AniOrder::Reset(std::string _aniName, std::string _tag, CompleteTimeMode _timeMode, float _completeTime,
                          Callback _action, SameAniOverrideMode _sameAniMode, float _crossFadeInFixedTime) {
    set_aniName(std::move(_aniName));
    tag = std::move(_tag);
    timeMode = _timeMode;
    completeTime = _completeTime;
    onComplete = std::move(_action);
    sameAniMode = _sameAniMode;
    crossFadeInFixedTime = _crossFadeInFixedTime;
    hasComplete = false;
    curLastTime = 0;
    hasStart = false;
    return *this;
}

// Leaves hasStart and curLastTime alone, so the clip is not started again and fixed time goes on
// counting: an order that completed at 2.1 s of 2 completes again on the next Step that finds its
// clip current.
AniOrder& AniOrder::ResetAction(Callback _action) {
    onComplete = std::move(_action);
    hasComplete = false;
    return *this;
}

AniOrder& AniOrder::ResetAction(Callback _action, CompleteTimeMode _timeMode, float _completeTime) {
    timeMode = _timeMode;
    completeTime = _completeTime;
    return ResetAction(std::move(_action));
}

void AniOrder::set_aniName(std::string name) {
    aniName_ = std::move(name);
    // Kept in step with the name, because Step compares hashes, not names, with the animator's
    // state.
    hashID_ = Engine::Animator::StringToHash(aniName_);
}

RoleAnimationCtrl_bak& RoleAnimationCtrl_bak::AddOrder(std::shared_ptr<AniOrder> aniOrder) {
    // Null is dropped here, so Step can use what it pops without a check.
    if (aniOrder) orderQueue_.push_back(std::move(aniOrder));
    return *this;
}

RoleAnimationCtrl_bak& RoleAnimationCtrl_bak::ClearOrder() {
    curOrder_.reset();
    orderQueue_.clear();
    return *this;
}

void RoleAnimationCtrl_bak::Step(float deltaTime) {
    if (!roleCtrl_.HasMemberRecord()) return;
    // A finished order stays current until the next Step, and one call takes at most one order.
    if (!curOrder_ || curOrder_->hasComplete) {
        if (orderQueue_.empty()) {
            curOrder_.reset();
            return;
        }
        curOrder_ = orderQueue_.front();
        orderQueue_.pop_front();
    }
    const auto animator = roleCtrl_.GetAnimator();
    // An order just taken stays current with hasStart false, and starts on a later Step that finds
    // an animator.
    if (!animator) return;
    // Held here: a callback may drop the order from the player, or the player itself.
    const std::shared_ptr<AniOrder> order = curOrder_;
    const Engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    if (!order->hasStart) {
        curTargetAniTag_ = order->tag;
        curTargetAniName_ = order->aniName();
        order->hasStart = true;
        // With Continue, a clip that is already current runs on and counts at once: at normalized
        // time 0.95, an order with completeTime 0.9 completes in this same Step.
        if (order->sameAniMode == SameAniOverrideMode::Restart || state.shortNameHash != order->hashID()) {
            PlayAni(order->aniName(), kCrossFadeSeconds);
        }
    }
    if (state.shortNameHash != order->hashID()) return;
    if (order->timeMode == CompleteTimeMode::NormalizedTime) {
        order->curLastTime = state.normalizedTime;
    } else if (order->timeMode == CompleteTimeMode::FixedTime) {
        order->curLastTime += deltaTime;
    }
    // An Infinity order does not pass this test, so the queue waits behind it until it is cleared,
    // replaced or given another mode.
    if (order->timeMode != CompleteTimeMode::Infinity && order->curLastTime >= order->completeTime &&
        !order->hasComplete) {
        // Set before the callback runs, so that a Reset or ResetAction made inside it can clear
        // the flag again and keep the order current.
        order->hasComplete = true;
        // A copy: the callback may give the order a new one while it runs.
        const AniOrder::Callback callback = order->onComplete;
        if (callback) callback();
    }
}

void RoleAnimationCtrl_bak::PlayAni(const std::string& aniName, float crossFadeDuring, int) {
    const auto animator = roleCtrl_.GetAnimator();
    if (!animator) return;
    curTargetAniName_ = aniName;
    for (int layer : {0, 1}) {
        Engine::AnimatorHelper::ForceCrossFadeInFixedTime(*animator, aniName, crossFadeDuring, layer,
                                                          kEnterOffsetSeconds);
    }
}

void RoleAnimationCtrl_bak::PlayAniDirectly(const std::string& aniName, int) {
    const auto animator = roleCtrl_.GetAnimator();
    if (!animator) return;
    curTargetAniName_ = aniName;
    animator->Play(aniName, 0, 0.0f);
    animator->Play(aniName, 1, 0.0f);
}

// Measures against the last recorded name, so set_curTargetAniName also changes what is compared
// here.
float RoleAnimationCtrl_bak::curTargetAniHasPlayedNormalizedTime() const {
    const auto animator = roleCtrl_.GetAnimator();
    if (!animator) return -1.0f;
    const auto state = animator->GetCurrentAnimatorStateInfo(0);
    return state.shortNameHash == Engine::Animator::StringToHash(curTargetAniName_) ? state.normalizedTime : -1.0f;
}

}  // namespace Tamsel
