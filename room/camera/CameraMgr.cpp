/*
 * Adapts the main camera to the room, puts it back afterwards and decides which camera set-up may
 * become live. Awake finds the collaborators and calls SetUpCamera, which saves the camera's
 * settings before overwriting them. UnSetUpCamera writes them back on the homepage event, the
 * leave event or destruction, whichever comes first, and hasSetUpCamera turns the later calls into
 * no-ops. SetCurCM applies the role-detail and protection rules before it hands a switch to
 * CameraRig, while LateUpdate runs the protection time down.
 */
#include "room/camera/CameraMgr.h"

#include "core/events/EventCenter.h"
#include "platform/catalog/ComponentRegistry.h"
#include "platform/delegate/HashCode.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Time.h"
#include "room/camera/RoomCameraRig.h"

namespace Tamsel {

void ReadFields(Catalog::FieldReader& r, CameraMgr& c) { r.Read("MaxLockTime", c.MaxLockTime); }

namespace {
const Catalog::RegisterComponent<CameraMgr> kCameraMgr{"CameraMgr"};
}  // namespace

CameraMgr::~CameraMgr() = default;

void CameraMgr::Awake() {
    lockLeftTime = -1;
    mainCamera = Render::Camera::main();
    cameraInputCtrl = GetComponent<CinemachineInputCtrl>();
    cameraCfg = AudioRoomCameraCfg::FindFirst();
    cameraHideBehaviour = gameObject()->AddComponent<CinemachineHideCullingObjects>();
    cameraHideBehaviour->updateInterval = 0.1f;
    // Comes last because it works on the mainCamera found above.
    SetUpCamera();
}

void CameraMgr::SetUpCamera() {
    hasSetUpCamera = true;
    auto camera = mainCamera.lock();
    if (!Engine::IsAlive(camera)) return;
    // These three must be saved before the writes below. A second call without UnSetUpCamera in
    // between would save the room's own values as the ones to restore.
    preCullingMask = camera->cullingMask;
    prePostProcessing = camera->renderPostProcessing;
    preHDR = camera->allowHDR;
    camera->orthographic = false;
    camera->cullingMask = ~Engine::LayerMask::GetMask({"UI"});
    camera->renderPostProcessing = true;
    camera->allowHDR = true;

    auto go = camera->gameObject();
    auto brain = CameraRig::TakeBrain(*go, cameraSettingLoadHandle);
    cameraBrain = brain;
    brain->updateMethod = Vcam::CameraBrain::UpdateMethod::SmartUpdate;
    brain->blendUpdateMethod = Vcam::CameraBrain::BlendUpdateMethod::FixedUpdate;

    auto caster = go->GetComponent<Physics::PhysicsRaycaster>();
    if (!caster) caster = go->AddComponent<Physics::PhysicsRaycaster>();
    // UnSetUpCamera disables the raycaster instead of removing it, so one that was found here may
    // be switched off.
    caster->set_enabled(true);
    caster->eventMask = CameraRig::PointerEventMask();
    raycaster = caster;
}

void CameraMgr::UnSetUpCamera() {
    if (!hasSetUpCamera) return;
    hasSetUpCamera = false;
    if (auto camera = mainCamera.lock(); Engine::IsAlive(camera)) {
        camera->cullingMask = preCullingMask;
        camera->allowHDR = preHDR;
        camera->renderPostProcessing = prePostProcessing;
        CameraRig::DestroyBrain(cameraBrain);
        if (auto caster = raycaster.lock(); Engine::IsAlive(caster)) caster->set_enabled(false);
    }
    // Stands outside the camera check, so the blends are released even when the camera went first.
    CameraRig::ReleaseBlends(cameraSettingLoadHandle);
}

void CameraMgr::OnEnable() {
    CameraRig::AimHider(cameraHideBehaviour.get(), curCM_);
    using Common::EventCenter;
    EventCenter::AddListener(kOnEnterUserCenter,
                             Common::Delegate<>(this, &CameraMgr::OnEnterUserCenter, "OnEnterUserCenter"));
    EventCenter::AddListener(kOnExitUserCenter,
                             Common::Delegate<>(this, &CameraMgr::OnExitUserCenter, "OnExitUserCenter"));
    EventCenter::AddListener(kOnEnterHomepage,
                             Common::Delegate<>(this, &CameraMgr::OnEnterHomepage, "OnEnterHomepage"));
    EventCenter::AddListener(kOnSetCameraState,
                             Common::Delegate<bool>(this, &CameraMgr::OnSetCameraState, "OnSetCameraState"));
    EventCenter::AddListener(kOnLeaveRoom, Common::Delegate<>(this, &CameraMgr::OnLeaveRoomEvent, "OnLeaveRoomEvent"));
}

void CameraMgr::OnDisable() {
    if (cameraHideBehaviour) cameraHideBehaviour->StopCulling();
    // Removes by this object's hash code in one call instead of naming each listener of OnEnable.
    // Those delegates are bound to a raw this, so they must not outlive the component.
    Common::EventCenter::RemoveAllListeners(Common::GetHashCode(*this));
}

void CameraMgr::OnDestroy() { UnSetUpCamera(); }

void CameraMgr::LateUpdate() {
    UpdateCameraFov();
    UpdateTouchLockTime();
}

void CameraMgr::UpdateCameraFov() { CameraRig::PassFovToShaders(mainCamera, preShaderFOV); }

// The time is refilled before the frame's delta is taken off: with a MaxLockTime of 5 and a delta
// of 0.02 it stands at 4.98 after every frame with input or a lock. Otherwise it runs down and
// rests once it is at or below -1. SetCurCM refuses only above 0, so the last stretch protects
// nothing.
void CameraMgr::UpdateTouchLockTime() {
    auto ctrl = cameraInputCtrl.lock();
    if (isLocked || (Engine::IsAlive(ctrl) && ctrl->IsCurrentHasInput())) lockLeftTime = MaxLockTime;
    if (lockLeftTime > -1) lockLeftTime -= Engine::Time::deltaTime();
}

std::shared_ptr<CM_Config> CameraMgr::GetCM(CMType type) const { return CameraRig::GetCM(cameraCfg, type); }

// The seat number plays no part: every chair gets the same follow-look set-up.
std::shared_ptr<CM_Config> CameraMgr::GetCM_Chair(int) const { return GetCM(CMType::ChairFollowLook); }

std::shared_ptr<CM_Config> CameraMgr::GetCM_ChairGroup(const std::vector<int>& chairIds) const {
    return CameraRig::GetCM_ChairGroup(cameraCfg, chairIds);
}

// Null stands for no bone, whichever step fails. SetCurCM passes it on to MakeLive, so a missing
// bone does not stop a switch.
std::shared_ptr<Engine::Transform> CameraMgr::GetBoneTr(const std::shared_ptr<Engine::Transform>& targetRoleTr,
                                                        const std::string& path) {
    if (!targetRoleTr || !targetRoleTr->gameObject().IsAlive() || path.empty()) return nullptr;
    auto model = targetRoleTr->Find("RoleModel");
    if (!model) return nullptr;
    auto bone = model->transform().Find(path);
    return bone ? bone->transform().shared() : nullptr;
}

void CameraMgr::SetCurCM(std::shared_ptr<CM_Config> targetCM, const std::shared_ptr<Engine::Transform>& targetRoleTr,
                         bool forceSet) {
    // With nothing live yet neither refusal applies, so a first unforced request is not held back
    // by the protection time.
    if (curCM_) {
        // A null targetCM passes this check, so a request for no set-up can leave role detail once
        // the protection time is over. Going from one role detail to another passes too, but still
        // has to wait for that time.
        if (targetCM && curCM_->type == CMType::RoleDetail && !forceSet && targetCM->type != CMType::RoleDetail) {
            Engine::Console::Log("角色详情镜头，不能切换！");
            return;
        }
        if (!forceSet && lockLeftTime > 0) {
            Engine::Console::Log("非强制切换，但镜头在保护期，不能切换！");
            return;
        }
    }
    // A set-up whose camera is gone counts as none.
    targetCM = CameraRig::TargetOrFullView(std::move(targetCM), cameraCfg);
    if (!targetCM) return;  // no full view either: nothing changes
    // Set only once there is a target, so a forced call that finds nothing to show leaves the
    // protection time as it was.
    if (forceSet) lockLeftTime = MaxLockTime;

    std::shared_ptr<Engine::GameObject> targetGO;
    if (targetRoleTr && targetRoleTr->gameObject().IsAlive()) targetGO = targetRoleTr->gameObject().shared_from_this();
    CameraRig::MakeLive(curCM_, targetCM, GetBoneTr(targetRoleTr, targetCM->followTrName),
                        GetBoneTr(targetRoleTr, targetCM->lookTrName), targetGO, cameraHideBehaviour.get());
}

void CameraMgr::OnEnterUserCenter() {
    // A mask of 0 selects no layer, so the camera stays enabled but draws no objects.
    if (auto camera = mainCamera.lock(); Engine::IsAlive(camera)) camera->cullingMask = 0;
}

void CameraMgr::OnExitUserCenter() {
    if (auto camera = mainCamera.lock(); Engine::IsAlive(camera))
        camera->cullingMask = ~Engine::LayerMask::GetMask({"UI"});
}

void CameraMgr::OnEnterHomepage() { UnSetUpCamera(); }
void CameraMgr::OnLeaveRoomEvent() { UnSetUpCamera(); }
// A lock works through UpdateTouchLockTime, which keeps the time refilled from the next LateUpdate
// on. Unlocking does not clear the time; what is left still runs out.
void CameraMgr::OnSetCameraState(bool locked) { isLocked = locked; }

}  // namespace Tamsel
