/*
 * Borrows the main camera for the room and gives it back. Awake finds the camera and the
 * configuration, adds the occluder hider, then has SetUpCamera save the camera's state and change
 * it; OnDestroy undoes this through UnSetUpCamera. In between, SetCurCM makes set-ups live through
 * the CameraRig steps, with curCM_ as the state they share. Disabling the rig stops the hider but
 * leaves the camera as it is.
 */
#include "room/camerabak/CameraMgr_bak.h"

#include "platform/catalog/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace Tamsel::HotScripts::AudioRoom_Bak {
void ReadFields(Catalog::FieldReader&, CameraMgr_bak&) {}  // everything is found at creation

namespace {
const Catalog::RegisterComponent<CameraMgr_bak> kCameraMgr{"CameraMgr_bak"};
}  // namespace

CameraMgr_bak::~CameraMgr_bak() = default;

void CameraMgr_bak::Awake() {
    mainCamera = Render::Camera::main();
    cameraCfg = AudioRoomCameraCfg::FindFirst();
    hideBehaviour = gameObject()->AddComponent<CinemachineHideCullingObjects_bak>();
    hideBehaviour->updateInterval = 0.1f;
    // Comes last because it works on the camera found above; without a camera it returns and saves
    // nothing.
    SetUpCamera();
}

void CameraMgr_bak::SetUpCamera() {
    auto camera = mainCamera.lock();
    if (!Engine::IsAlive(camera)) return;
    // Saved before the writes below. A second call without UnSetUpCamera in between would save the
    // rig's own settings as the ones to restore. preFov is this saved value; preFOV, spelt
    // differently, is the one last sent to the shaders.
    preFov = camera->fieldOfView;
    clipNear = camera->nearClipPlane;
    clipFar = camera->farClipPlane;
    preOrthographic = camera->orthographic;
    preCullingMask = camera->cullingMask;
    camera->orthographic = false;
    camera->cullingMask = -1;  // every layer, "UI" included
    prePostProcessing = camera->renderPostProcessing;
    camera->renderPostProcessing = true;

    auto go = camera->gameObject();
    cameraBrain = CameraRig::TakeBrain(*go, cameraSettingLoadHandle);
    // A raycaster of its own, also beside one that is there already.
    auto caster = go->AddComponent<Physics::PhysicsRaycaster>();
    caster->eventMask = CameraRig::PointerEventMask();
    raycaster = caster;
}

void CameraMgr_bak::UnSetUpCamera() {
    // The brain and the raycaster sit on the camera's object, so they are dealt with only while
    // the camera is there. The blend handle is released either way.
    if (auto camera = mainCamera.lock(); Engine::IsAlive(camera)) {
        camera->fieldOfView = preFov;
        camera->nearClipPlane = clipNear;
        camera->farClipPlane = clipFar;
        camera->cullingMask = preCullingMask;
        camera->orthographic = preOrthographic;
        camera->renderPostProcessing = prePostProcessing;
        CameraRig::DestroyBrain(cameraBrain);
        if (auto caster = raycaster.lock(); Engine::IsAlive(caster))
            Engine::Destroy(std::static_pointer_cast<Engine::Component>(caster));
    }
    CameraRig::ReleaseBlends(cameraSettingLoadHandle);
}

// OnDisable wiped the hider's mode and aim, so both are set again from the live set-up; with none
// yet, the hider starts in group mode.
void CameraMgr_bak::OnEnable() { CameraRig::AimHider(hideBehaviour.get(), curCM_); }

void CameraMgr_bak::OnDisable() {
    // Switches the hidden scenery back on, which would otherwise stay invisible while the rig is
    // disabled.
    if (hideBehaviour) hideBehaviour->StopCulling();
}

void CameraMgr_bak::OnDestroy() { UnSetUpCamera(); }

void CameraMgr_bak::LateUpdate() { CameraRig::PassFovToShaders(mainCamera, preFOV); }

std::shared_ptr<CM_Config> CameraMgr_bak::GetCM(CMType type) const { return CameraRig::GetCM(cameraCfg, type); }

// The seat number is ignored: all seats share one set-up, and the role passed to SetCurCM decides
// who is followed.
std::shared_ptr<CM_Config> CameraMgr_bak::GetCM_Chair(int) const { return GetCM(CMType::ChairFollowLook); }

std::shared_ptr<CM_Config> CameraMgr_bak::GetCM_ChairGroup(const std::vector<int>& chairIds) const {
    return CameraRig::GetCM_ChairGroup(cameraCfg, chairIds);
}

std::shared_ptr<Engine::Transform> CameraMgr_bak::GetBoneTr(const std::shared_ptr<RoleCtrl_bak>& targetRoleCtrl,
                                                            const std::string& path) {
    // A missing controller, an empty name or an unknown bone all give null, which SetCurCM passes
    // on as no follow or look-at target.
    if (!Engine::IsAlive(targetRoleCtrl) || path.empty()) return nullptr;
    auto avatar = targetRoleCtrl->gameObject();
    if (!Engine::IsAlive(avatar)) return nullptr;
    auto bone = avatar->transform().Find(path);
    return bone ? bone->transform().shared() : nullptr;
}

void CameraMgr_bak::SetCurCM(std::shared_ptr<CM_Config> targetCM, const std::shared_ptr<RoleCtrl_bak>& targetRoleCtrl) {
    // Has to come before the bones are looked up, because their names are read from the set-up
    // really used, which may be the full view.
    targetCM = CameraRig::TargetOrFullView(std::move(targetCM), cameraCfg);
    if (!targetCM) return;  // no full view either: nothing changes
    std::shared_ptr<Engine::GameObject> targetGO =
        Engine::IsAlive(targetRoleCtrl) ? targetRoleCtrl->gameObject() : nullptr;
    // A live controller can still return an object that is gone; it is dropped here so that the
    // set-up does not record it as its target.
    if (!Engine::IsAlive(targetGO)) targetGO.reset();
    CameraRig::MakeLive(curCM_, targetCM, GetBoneTr(targetRoleCtrl, targetCM->followTrName),
                        GetBoneTr(targetRoleCtrl, targetCM->lookTrName), targetGO, hideBehaviour.get());
}

void CameraMgr_bak::SetFoucsOnRole(const std::shared_ptr<RoleCtrl_bak>&) {}
void CameraMgr_bak::SetFouceOnEvent() {}

}  // namespace Tamsel::HotScripts::AudioRoom_Bak
