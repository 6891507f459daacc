/*
 * Both cross-fades run the same settling step on the given layer first, then pass their arguments
 * on unchanged to the animator call that counts time their way.
 */
#include "platform/anim/AnimatorHelper.h"

#include "platform/anim/Animator.h"

namespace Tamsel::Engine {
namespace {

void Settle(Animator& animator, int layer) {
    animator.Update(0);
    const int32_t next = animator.GetNextAnimatorStateInfo(layer).fullPathHash;
    // A zero hash is taken to mean that no transition is under way, so there is nothing to cut
    // short.
    if (next != 0) {
        animator.Play(next, layer);
        animator.Update(0);
    }
}

}  // namespace

void AnimatorHelper::ForceCrossFade(Animator& animator, std::string_view stateName, float normalizedTransitionDuration,
                                    int layer, float normalizedTimeOffset) {
    Settle(animator, layer);
    animator.CrossFade(stateName, normalizedTransitionDuration, layer, normalizedTimeOffset);
}

void AnimatorHelper::ForceCrossFadeInFixedTime(Animator& animator, std::string_view stateName,
                                               float fixedTransitionDuration, int layer, float fixedTimeOffset) {
    Settle(animator, layer);
    animator.CrossFadeInFixedTime(stateName, fixedTransitionDuration, layer, fixedTimeOffset);
}

}  // namespace Tamsel::Engine
