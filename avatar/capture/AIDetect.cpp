#include "avatar/capture/AIDetect.h"

#include "bridge/GameEventDefine.h"
#include "bridge/ICallNativeChannel.h"
#include "bridge/INetMgr.h"
#include "core/events/EventCenter.h"
#include "core/log/UnityLogHelper.h"

namespace Tamsel {
namespace {

using Common::UnityLogHelper;

// The host's answer; false when there is no network manager to ask through.
bool AskHost(bool start) {
    INetMgr* net = INetMgr::Existing();
    if (net == nullptr) {
        UnityLogHelper::Error("AIDetect: no network manager to reach the host's detector");
        return false;
    }
    return start ? net->GetNativeCaller().StartDetect() : net->GetNativeCaller().StopDetect();
}

}  // namespace

Common::Delegate<std::string> AIDetect::Listener() {
    return Common::Delegate<std::string>(this, &AIDetect::DetectResult, "DetectResult");
}

AIDetect& AIDetect::SetRoleData(const std::shared_ptr<CaptureRig>& boneData) {
    boneData_ = boneData;
    return *this;
}

AIDetect& AIDetect::SetAIDetectType(AIDetectType detectType) {
    if (auto rig = boneData_.lock()) rig->SetAIDetectType(detectType);
    return *this;
}

bool AIDetect::StartCapture(AIDetectType detectType) {
    if (isCapture_) {
        UnityLogHelper::Error("Try to Start Capture! But already in Capturing!!");
        return false;
    }
    // Without a rig nothing would receive the frames: the detector is not started at all.
    if (!boneData_.lock()) {
        UnityLogHelper::Error("AIDetect: no rig chosen to capture for (SetRoleData)");
        return false;
    }
    if (!AskHost(true)) {
        UnityLogHelper::Error("Start Capture Failed!");
        return false;
    }
    // The host call may have run other code; the rig is looked up again.
    isCapture_ = true;
    UnityLogHelper::Info("Start Capture!");
    if (auto rig = boneData_.lock()) {
        rig->aiDetectType = detectType;
        rig->enableMotionCapture = true;
    }
    Common::EventCenter::AddListener(GameEventDefine::OnAIDetectRsp, Listener());
    return true;
}

bool AIDetect::StopCapture() {
    if (!isCapture_) {
        UnityLogHelper::Error("Try to Stop Capture! But NOT in Capturing!!");
        return false;
    }
    // Asked even when the rig is gone, so that the detector is never left running.
    if (!AskHost(false)) {
        UnityLogHelper::Error("Stop Capture Failed!");
        return false;
    }
    isCapture_ = false;
    UnityLogHelper::Info("Stop Capture!");
    if (auto rig = boneData_.lock()) rig->EndMotionCapture();
    Common::EventCenter::RemoveListener(GameEventDefine::OnAIDetectRsp, Listener());
    return true;
}

void AIDetect::DetectResult(std::string result) {
    auto rig = boneData_.lock();
    if (!rig) return;  // the rig is gone: the frame has nowhere to go
    auto frame = std::make_shared<AnimationDriverInfo>();
    std::string error;
    if (!AnimationDriverInfo::Read(result, *frame, error)) {
        UnityLogHelper::Error("AIDetect: " + error);
        return;
    }
    rig->SetDriverInfo(std::move(frame));
}

void AIDetect::ResetForTesting() {
    if (isCapture_) Common::EventCenter::RemoveListener(GameEventDefine::OnAIDetectRsp, Listener());
    isCapture_ = false;
    boneData_.reset();
}

}  // namespace Tamsel
