// What a rig holds for motion capture, and the rig operations the capture controller uses.
// The avatar rig derives from it and applies `driverInfo` as the last step of its frame
// (ApplyCaptureMotion); the controller sets the mode, the switch and the frame itself.
#pragma once

#include <memory>

#include "avatar/capture/AIDetectType.h"
#include "avatar/capture/AnimationDriverInfo.h"

namespace Tamsel {

class CaptureRig {
public:
    virtual ~CaptureRig() = default;

    void StartMotionCapture(AIDetectType type) {
        aiDetectType = type;
        enableMotionCapture = true;
    }
    void SetAIDetectType(AIDetectType type) { aiDetectType = type; }
    void SetDriverInfo(std::shared_ptr<const AnimationDriverInfo> info) { driverInfo = std::move(info); }
    // Application off, no frame, and the face motions back to weight 0 (the bones are not
    // reset: the animation sets them again from the next frame on).
    void EndMotionCapture() {
        enableMotionCapture = false;
        driverInfo.reset();
        ResetFaceMotions();
    }

    AIDetectType aiDetectType = AIDetectType::Face;
    bool enableMotionCapture = false;
    std::shared_ptr<const AnimationDriverInfo> driverInfo;  // none: no frame yet

protected:
    // Every face-motion blend shape the face mesh has goes to weight 0.
    virtual void ResetFaceMotions() {}
};

}  // namespace Tamsel
