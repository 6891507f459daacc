// The process-wide motion-capture controller the scripts use: choose the rig and the mode,
// start and stop the host's detector, and hand each frame the host sends (OnAIDetectRsp) to
// the rig. Main thread only; the host callback channel posts the frames there.
//
//   AIDetect::Instance().SetRoleData(rig);
//   AIDetect::Instance().StartCapture(AIDetectType::FaceAndBody);  // "Start Capture!"
//   ...                                                              // frames reach the rig
//   AIDetect::Instance().StopCapture();                              // "Stop Capture!"
//
// The rig is held weakly: capture cannot start without a live rig (no host call is made),
// stopping still asks the host and goes idle when the rig is gone, and frames for a gone rig
// are dropped. A frame that does not read is one error line; the rig keeps its last good frame.
#pragma once

#include <memory>
#include <string>

#include "avatar/capture/AIDetectType.h"
#include "avatar/capture/CaptureRig.h"
#include "core/singleton/Singleton.h"
#include "platform/delegate/Delegate.h"

namespace Tamsel {

class AIDetect : public Common::Singleton<AIDetect> {
public:
    static AIDetect& Instance() { return Singleton<AIDetect>::Instance(); }

    // Chooses the rig that receives frames; later frames go to it.
    AIDetect& SetRoleData(const std::shared_ptr<CaptureRig>& boneData);
    // Sets the chosen rig's mode (nothing without a rig).
    AIDetect& SetAIDetectType(AIDetectType detectType);
    // True when the host started detecting; the rig's application is then switched on.
    bool StartCapture(AIDetectType detectType);
    // True when the host stopped detecting.
    bool StopCapture();
    // The listener of OnAIDetectRsp: one frame text.
    void DetectResult(std::string result);

    bool isCapture() const { return isCapture_; }
    std::shared_ptr<CaptureRig> boneData() const { return boneData_.lock(); }

    // Idle, no rig, no listener (tests only).
    void ResetForTesting();

private:
    friend class Common::Singleton<AIDetect>;
    AIDetect() = default;
    Common::Delegate<std::string> Listener();

    bool isCapture_ = false;
    std::weak_ptr<CaptureRig> boneData_;
};

}  // namespace Tamsel
