/*
 * Mixes two camera states, lens included, by one shared fraction.
 */
#include "platform/vcam/CameraState.h"

#include "platform/engine/Mathf.h"

namespace Tamsel::Vcam {

LensSettings LensSettings::Lerp(const LensSettings& a, const LensSettings& b, float t) {
    using Engine::Mathf::Lerp;
    // Filled by position, so these values must keep the order in which LensSettings declares its
    // fields.
    return {Lerp(a.fieldOfView, b.fieldOfView, t), Lerp(a.orthographicSize, b.orthographicSize, t),
            Lerp(a.nearClipPlane, b.nearClipPlane, t), Lerp(a.farClipPlane, b.farClipPlane, t)};
}

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    // Without the clamp a fraction of 1.5 would carry the position past b.
    t = Engine::Mathf::Clamp01(t);
    return {a.position + (b.position - a.position) * t, glm::slerp(a.rotation, b.rotation, t),
            LensSettings::Lerp(a.lens, b.lens, t)};
}

}  // namespace Tamsel::Vcam
