// Cross-fades that first settle what the animator still has pending: waiting requests take
// effect (an update by 0), and a transition under way is finished at once by playing its
// target state, so the new cross-fade always starts from a single current state.
#pragma once

#include <string_view>

namespace Tamsel::Engine {

class Animator;

class AnimatorHelper {
public:
    // Duration and offset as fractions of the target state's length.
    static void ForceCrossFade(Animator& animator, std::string_view stateName, float normalizedTransitionDuration,
                               int layer, float normalizedTimeOffset);
    // Duration and offset in seconds.
    static void ForceCrossFadeInFixedTime(Animator& animator, std::string_view stateName, float fixedTransitionDuration,
                                          int layer, float fixedTimeOffset);
};

}  // namespace Tamsel::Engine
