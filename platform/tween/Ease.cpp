/*
 * Maps a fraction of a tween's time to a fraction of its way with one stateless formula per ease,
 * after bringing the input into range.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tamsel::Tweening {
namespace {

float FlashCurve(float t) {
    // Stretches 1 − 2^(−10), about 0.99902, to 1, so that the curve meets its end.
    static const float kScale = 1.0f / (1.0f - std::exp2(-10.0f));
    return t >= 1 ? 1.0f : (1.0f - std::exp2(-10.0f * t)) * kScale;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // Clamping would pass NaN through, as its comparisons are false.
    if (std::isnan(t)) t = 0;
    t = std::clamp(t, 0.0f, 1.0f);
    if (t >= 1) return 1;  // every ease ends exactly on its end
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InOutSine: return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * t);
        case Ease::Flash: return FlashCurve(t);
        case Ease::InOutFlash:
            return t < 0.5f ? 0.5f * (1 - FlashCurve(1 - 2 * t)) : 0.5f * (1 + FlashCurve(2 * t - 1));
    }
    return t;
}

}  // namespace Tamsel::Tweening
