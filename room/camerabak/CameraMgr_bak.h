// The reference room's camera rig: the room camera's set-ups, switched as the live rig
// switches them, aimed at avatar controllers. It refuses no switch (no protection period, no
// sticky role-detail view) and listens to no events. While the room is shown the main camera
// is perspective, draws every layer and post-processes, with a brain that blends between the
// set-ups and a pointer raycaster of the rig's own on "Default" and "UI_3D"; when the rig is
// destroyed the camera's field of view, clip planes, projection, culling mask and
// post-processing flag come back, and the brain and that raycaster go. The role manager
// drives every switch. Its lines go to the engine console only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/physics/PhysicsRaycaster.h"
#include "platform/render/Camera.h"
#include "room/camera/AudioRoomCameraCfg.h"
#include "room/camera/RoomCameraRig.h"
#include "room/camerabak/CinemachineHideCullingObjects_bak.h"
#include "room/roles/RoleCtrl_bak.h"

namespace Tamsel::HotScripts::AudioRoom_Bak {

class CameraMgr_bak : public Engine::Component {
public:
    ~CameraMgr_bak() override;

    std::weak_ptr<Vcam::CameraBrain> cameraBrain;
    std::weak_ptr<AudioRoomCameraCfg> cameraCfg;
    std::shared_ptr<CinemachineHideCullingObjects_bak> hideBehaviour;
    std::weak_ptr<Physics::PhysicsRaycaster> raycaster;
    float lockLeftTime = 0;  // kept for the scene's field list; this rig has no protection
    std::weak_ptr<Render::Camera> mainCamera;
    float preFOV = 0;
    CameraRig::BlendsHandle cameraSettingLoadHandle;
    int preCullingMask = -1;
    bool prePostProcessing = false;
    float preFov = 0;
    float clipNear = 0;
    float clipFar = 0;
    bool preOrthographic = false;

    std::shared_ptr<CM_Config> curCM() const { return curCM_; }
    std::shared_ptr<CM_Config> GetCM(CMType type) const;
    std::shared_ptr<CM_Config> GetCM(int type) const { return GetCM(static_cast<CMType>(type)); }
    std::shared_ptr<CM_Config> GetCM_Chair(int chairId) const;
    std::shared_ptr<CM_Config> GetCM_ChairGroup(const std::vector<int>& chairIds) const;
    // Every switch is carried out; a missing (or camera-less) set-up gives the full view.
    void SetCurCM(std::shared_ptr<CM_Config> targetCM, const std::shared_ptr<RoleCtrl_bak>& targetRoleCtrl);
    // The transform at `path` directly below the controller's own transform.
    static std::shared_ptr<Engine::Transform> GetBoneTr(const std::shared_ptr<RoleCtrl_bak>& targetRoleCtrl,
                                                        const std::string& path);

    void SetUpCamera();
    // Restores the saved camera state each time it is called.
    void UnSetUpCamera();
    void SetFoucsOnRole(const std::shared_ptr<RoleCtrl_bak>& roleCtrl);
    void SetFouceOnEvent();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    std::shared_ptr<CM_Config> curCM_;
};
void ReadFields(Catalog::FieldReader& r, CameraMgr_bak& c);

}  // namespace Tamsel::HotScripts::AudioRoom_Bak
