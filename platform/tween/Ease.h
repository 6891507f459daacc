// Eases: how far along its way a tween is at a fraction t of its time, e(t), with e(0) = 0
// and e(1) = 1 exactly.
//
//   Linear      t
//   InQuad      t²
//   OutQuad     t (2 − t)                        fast at first, slowing to the end (the default)
//   InOutQuad   2t² below ½, else 1 − 2(1 − t)²
//   InOutSine   ½ − ½ cos πt
//   Flash       (1 − 2^(−10t)) / (1 − 2^(−10))   a flash: half the way in the first tenth of
//               the time, 99 % of it by 65 %, then a slow settle onto the end
//   InOutFlash  the flash mirrored about the middle: ½ (1 − Flash(1 − 2t)) below ½, else
//               ½ (1 + Flash(2t − 1)); a slow start, a dash through the middle, a slow settle
// Fractions outside [0, 1] are taken as the nearest end.
#pragma once

namespace Tamsel::Tweening {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InOutSine, Flash, InOutFlash };

inline constexpr Ease kDefaultEase = Ease::OutQuad;

float Evaluate(Ease ease, float t);

}  // namespace Tamsel::Tweening
