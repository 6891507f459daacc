// The rig's per-frame step, after the animation step.
#include "avatar/rig/RoleBoneData.h"
#include "platform/engine/Rotation.h"

namespace Tamsel {

void RoleBoneData::LateUpdate() {
    if (!skeleton) return;
    Engine::Transform* footL = footL_ ? footL_->liveTransform() : nullptr;
    Engine::Transform* footR = footR_ ? footR_->liveTransform() : nullptr;
    Engine::Transform* hip = hip_ ? hip_->liveTransform() : nullptr;
    // 1. Where the animation left the feet.
    const glm::vec3 animatedL = footL ? footL->position() : glm::vec3(0.0f);
    const glm::vec3 animatedR = footR ? footR->position() : glm::vec3(0.0f);
    // 2, 3. The shaped offsets replace the animation's translations; the parts' own bones follow.
    skeleton->Update();
    for (const auto& [key, data] : dataDict) data->UpdateBoneLength();
    // 4. The feet pitch about their own x axes, left first.
    if (footAngle != 0.0f) {
        const glm::quat pitch = Engine::Euler(footAngle, 0.0f, 0.0f);
        for (Engine::Transform* foot : {footL, footR}) {
            if (foot) foot->set_localRotation(foot->localRotation() * pitch);
        }
    }
    // 5. The hip moves so that the feet's midpoint ends where the animation put it, however
    // the shaping lengthened or shortened the legs.
    if (adjustHeight && footL && footR && hip) {
        const glm::vec3 drift = (footL->position() + footR->position()) * 0.5f - (animatedL + animatedR) * 0.5f;
        hip->set_position(hip->position() - drift);
    }
    // 6, 7. The hip height before and after forcing it.
    if (hip) {
        hipFinalPos = hip->position();
        hipOriginModifiedHeight = hipFinalPos.y;
        if (hipHeight != 0.0f) {
            hipFinalPos.y = hipHeight;
            hip->set_position(hipFinalPos);
        }
    }
    // 8. The motion-capture frame.
    if (enableMotionCapture) AppyCaptureMotion();
}

}  // namespace Tamsel
