#include "room/camera/CameraMgr.h"

#include <algorithm>

#include "core/content/ResManager.h"
#include "core/events/EventCenter.h"
#include "platform/catalog/ComponentRegistry.h"
#include "platform/delegate/HashCode.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Time.h"
#include "platform/render/Shader.h"
#include "platform/vcam/AimStages.h"
#include "platform/vcam/VirtualCamera.h"

namespace Tamsel {

void ReadFields(Catalog::FieldReader& r, CameraMgr& c) { r.Read("MaxLockTime", c.MaxLockTime); }

namespace {
const Catalog::RegisterComponent<CameraMgr> kCameraMgr{"CameraMgr"};

bool HasCamera(const std::shared_ptr<CM_Config>& config) { return config && Engine::IsAlive(config->cm.lock()); }

bool AimsAtOneRole(CMType type) {
    return type == CMType::FollowLook || type == CMType::RoleDetail || type == CMType::ChairFollowLook;
}
}  // namespace

CameraMgr::~CameraMgr() = default;

void CameraMgr::Awake() {
    lockLeftTime = -1;
    mainCamera = Render::Camera::main();
    cameraInputCtrl = GetComponent<CinemachineInputCtrl>();
    cameraCfg = AudioRoomCameraCfg::FindFirst();
    cameraHideBehaviour = gameObject()->AddComponent<CinemachineHideCullingObjects>();
    cameraHideBehaviour->updateInterval = 0.1f;
    SetUpCamera();
}

void CameraMgr::SetUpCamera() {
    hasSetUpCamera = true;
    auto camera = mainCamera.lock();
    if (!Engine::IsAlive(camera)) return;
    preCullingMask = camera->cullingMask;
    prePostProcessing = camera->renderPostProcessing;
    preHDR = camera->allowHDR;
    camera->orthographic = false;
    camera->cullingMask = ~Engine::LayerMask::GetMask({"UI"});
    camera->renderPostProcessing = true;
    camera->allowHDR = true;

    auto go = camera->gameObject();
    auto brain = go->GetComponent<Vcam::CameraBrain>();
    if (!brain) {
        brain = go->AddComponent<Vcam::CameraBrain>();
        brain->defaultBlend = {Vcam::BlendStyle::Cut, 1.0f};
        std::weak_ptr<Vcam::CameraBrain> weakBrain = brain;
        cameraSettingLoadHandle = Common::ResManager::Instance().LoadAssetAsync<Vcam::CameraBlendSettings>(
            kBlendsAddress, [weakBrain](std::shared_ptr<Vcam::CameraBlendSettings> settings) {
                if (auto held = weakBrain.lock(); Engine::IsAlive(held)) held->customBlends = std::move(settings);
            });
    }
    cameraBrain = brain;
    brain->updateMethod = Vcam::CameraBrain::UpdateMethod::SmartUpdate;
    brain->blendUpdateMethod = Vcam::CameraBrain::BlendUpdateMethod::FixedUpdate;

    auto caster = go->GetComponent<Physics::PhysicsRaycaster>();
    if (!caster) caster = go->AddComponent<Physics::PhysicsRaycaster>();
    caster->set_enabled(true);
    caster->eventMask = Engine::LayerMask::GetMask({"Default", "UI_3D"});
    raycaster = caster;
}

void CameraMgr::UnSetUpCamera() {
    if (!hasSetUpCamera) return;
    hasSetUpCamera = false;
    if (auto camera = mainCamera.lock(); Engine::IsAlive(camera)) {
        camera->cullingMask = preCullingMask;
        camera->allowHDR = preHDR;
        camera->renderPostProcessing = prePostProcessing;
        if (auto brain = cameraBrain.lock(); Engine::IsAlive(brain))
            Engine::Destroy(std::static_pointer_cast<Engine::Component>(brain));
        if (auto caster = raycaster.lock(); Engine::IsAlive(caster)) caster->set_enabled(false);
    }
    if (cameraSettingLoadHandle) {
        cameraSettingLoadHandle->Release();
        cameraSettingLoadHandle.reset();
    }
}

void CameraMgr::OnEnable() {
    AimHider();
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
    Common::EventCenter::RemoveAllListeners(Common::GetHashCode(*this));
}

void CameraMgr::OnDestroy() { UnSetUpCamera(); }

void CameraMgr::AimHider() {
    if (!cameraHideBehaviour) return;
    if (curCM_ && AimsAtOneRole(curCM_->type)) {
        cameraHideBehaviour->StartCulling(curCM_->targetGO.lock());
    } else {
        cameraHideBehaviour->StartCullingGroup();
    }
}

void CameraMgr::LateUpdate() {
    UpdateCameraFov();
    UpdateTouchLockTime();
}

void CameraMgr::UpdateCameraFov() {
    auto camera = mainCamera.lock();
    if (!Engine::IsAlive(camera) || camera->fieldOfView == preShaderFOV) return;
    preShaderFOV = camera->fieldOfView;
    Render::Shader::SetGlobalFloat("_CameraFOV", preShaderFOV);
}

void CameraMgr::UpdateTouchLockTime() {
    auto ctrl = cameraInputCtrl.lock();
    if (isLocked || (Engine::IsAlive(ctrl) && ctrl->IsCurrentHasInput())) lockLeftTime = MaxLockTime;
    if (lockLeftTime > -1) lockLeftTime -= Engine::Time::deltaTime();
}

std::shared_ptr<CM_Config> CameraMgr::GetCM(CMType type) const {
    auto cfg = cameraCfg.lock();
    if (!Engine::IsAlive(cfg)) return nullptr;
    std::shared_ptr<CM_Config> found;
    switch (type) {
        case CMType::FullView: found = cfg->cm_FullView; break;
        case CMType::FollowLook: found = cfg->cm_FollowLook; break;
        case CMType::RoleDetail: found = cfg->cm_RoleDetail; break;
        case CMType::ChairFollowLook: found = cfg->cm_ChairFollowLook; break;
        case CMType::Foucs_ChairGroup:
            if (!cfg->cm_Foucs_ChairGroup.empty()) found = cfg->cm_Foucs_ChairGroup.front();
            break;
    }
    return HasCamera(found) ? found : nullptr;
}

std::shared_ptr<CM_Config> CameraMgr::GetCM_Chair(int) const { return GetCM(CMType::ChairFollowLook); }

std::shared_ptr<CM_Config> CameraMgr::GetCM_ChairGroup(const std::vector<int>& chairIds) const {
    auto cfg = cameraCfg.lock();
    if (!Engine::IsAlive(cfg)) return nullptr;
    std::shared_ptr<ChairGroup_CM> best;
    for (const auto& group : cfg->cm_Foucs_ChairGroup) {
        if (!group) continue;
        const bool covers = std::all_of(chairIds.begin(), chairIds.end(), [&](int id) {
            return std::find(group->chairIdxs.begin(), group->chairIdxs.end(), id) != group->chairIdxs.end();
        });
        if (covers && (!best || group->chairIdxs.size() < best->chairIdxs.size())) best = group;
    }
    return best;
}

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
    if (curCM_) {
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
    if (!HasCamera(targetCM)) {
        Engine::Console::LogError("CameraMgr:SetCurCM targetCM is NULL! will use FullView instead!!");
        targetCM = GetCM(CMType::FullView);
        if (!targetCM) return;  // no full view either: nothing changes
    }
    if (forceSet) lockLeftTime = MaxLockTime;

    if (curCM_) {
        if (auto live = curCM_->cm.lock(); Engine::IsAlive(live)) live->gameObject()->SetActive(false);
    }
    curCM_ = targetCM;
    auto camera = targetCM->cm.lock();
    camera->set_Follow(GetBoneTr(targetRoleTr, targetCM->followTrName));
    camera->set_LookAt(GetBoneTr(targetRoleTr, targetCM->lookTrName));
    if (targetRoleTr && targetRoleTr->gameObject().IsAlive()) {
        targetCM->targetGO = targetRoleTr->gameObject().shared_from_this();
    } else {
        targetCM->targetGO.reset();
    }
    const CMType type = targetCM->type;
    if (targetCM->isPOV &&
        (type == CMType::FullView || type == CMType::RoleDetail || type == CMType::Foucs_ChairGroup)) {
        if (auto plain = std::dynamic_pointer_cast<Vcam::VirtualCamera>(camera)) {
            if (auto pov = plain->GetStage<Vcam::PovAim>()) {
                pov->verticalAxis.Value = targetCM->verticalAxisInit;
                pov->horizontalAxis.Value = targetCM->horizontalAxisInit;
            }
        }
    }
    camera->gameObject()->SetActive(true);
    AimHider();
}

void CameraMgr::OnEnterUserCenter() {
    if (auto camera = mainCamera.lock(); Engine::IsAlive(camera)) camera->cullingMask = 0;
}

void CameraMgr::OnExitUserCenter() {
    if (auto camera = mainCamera.lock(); Engine::IsAlive(camera))
        camera->cullingMask = ~Engine::LayerMask::GetMask({"UI"});
}

void CameraMgr::OnEnterHomepage() { UnSetUpCamera(); }
void CameraMgr::OnLeaveRoomEvent() { UnSetUpCamera(); }
void CameraMgr::OnSetCameraState(bool locked) { isLocked = locked; }

}  // namespace Tamsel
