// The room's camera rig. While the room is shown it adapts the main camera (perspective, every
// layer but "UI", post-processing and HDR on, a brain that blends between virtual cameras, a
// pointer raycaster on "Default" and "UI_3D") and restores it when the room is left; it makes
// one set-up live at a time, refuses switches while protected or while a role-detail view is
// shown, aims the occluder hider at what the live set-up shows and hands the main camera's
// field of view to the shaders ("_CameraFOV"). Its lines go to the engine console only.
#pragma once

#include <memory>
#include <vector>

#include "core/content/LoadHandle.h"
#include "platform/engine/Component.h"
#include "platform/physics/PhysicsRaycaster.h"
#include "platform/render/Camera.h"
#include "platform/vcam/CameraBlend.h"
#include "platform/vcam/CameraBrain.h"
#include "room/camera/AudioRoomCameraCfg.h"
#include "room/camera/CinemachineHideCullingObjects.h"
#include "room/camera/CinemachineInputCtrl.h"
#include "room/camera/RoomCameraRig.h"

namespace Tamsel {

class CameraMgr : public Engine::Component {
public:
    static constexpr const char* kBlendsAddress = CameraRig::kBlendsAddress;
    // The events it listens to (the scripts' and the host bridge's).
    static constexpr int kOnEnterUserCenter = 99902012;
    static constexpr int kOnExitUserCenter = 99902013;
    static constexpr int kOnEnterHomepage = 99902016;
    static constexpr int kOnLeaveRoom = 99902029;
    static constexpr int kOnSetCameraState = 99902033;

    ~CameraMgr() override;

    std::weak_ptr<Vcam::CameraBrain> cameraBrain;
    std::weak_ptr<CinemachineInputCtrl> cameraInputCtrl;
    std::shared_ptr<CinemachineHideCullingObjects> cameraHideBehaviour;
    std::weak_ptr<AudioRoomCameraCfg> cameraCfg;
    std::weak_ptr<Render::Camera> mainCamera;
    std::weak_ptr<Physics::PhysicsRaycaster> raycaster;
    float lockLeftTime = -1;
    float MaxLockTime = 5;
    bool isLocked = false;
    float preShaderFOV = 0;
    std::shared_ptr<Common::LoadHandle<Vcam::CameraBlendSettings>> cameraSettingLoadHandle;
    int preCullingMask = -1;
    bool prePostProcessing = false;
    bool preHDR = false;
    bool hasSetUpCamera = false;

    std::shared_ptr<CM_Config> curCM() const { return curCM_; }
    // The set-up of a kind; none without a configuration, for a set-up whose camera is gone,
    // for an empty chair-group list or an unknown kind.
    std::shared_ptr<CM_Config> GetCM(CMType type) const;
    std::shared_ptr<CM_Config> GetCM(int type) const { return GetCM(static_cast<CMType>(type)); }
    std::shared_ptr<CM_Config> GetCM_Chair(int chairId) const;
    // The smallest chair-group set-up holding every given seat (the earliest among equals).
    std::shared_ptr<CM_Config> GetCM_ChairGroup(const std::vector<int>& chairIds) const;
    void SetCurCM(std::shared_ptr<CM_Config> targetCM, const std::shared_ptr<Engine::Transform>& targetRoleTr,
                  bool forceSet);

    void SetUpCamera();
    void UnSetUpCamera();
    static std::shared_ptr<Engine::Transform> GetBoneTr(const std::shared_ptr<Engine::Transform>& targetRoleTr,
                                                        const std::string& path);
    void UpdateCameraFov();
    void UpdateTouchLockTime();

    void OnEnterUserCenter();
    void OnExitUserCenter();
    void OnEnterHomepage();
    void OnLeaveRoomEvent();
    void OnSetCameraState(bool locked);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    std::shared_ptr<CM_Config> curCM_;
};

}  // namespace Tamsel
