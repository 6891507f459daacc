/*
 * Stateless steps that a rig strings together; the live set-up, the load handle and the last field
 * of view belong to the caller and are passed in by reference. For a switch, the rig looks up a
 * set-up, passes it through TargetOrFullView and hands the result to MakeLive, which ends by
 * aiming the hider. TakeBrain at set-up is matched by DestroyBrain and ReleaseBlends at the end.
 */
#include "room/camera/RoomCameraRig.h"

#include <algorithm>

#include "core/content/ResManager.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LayerMask.h"
#include "platform/render/Shader.h"
#include "platform/vcam/AimStages.h"
#include "platform/vcam/VirtualCamera.h"

namespace Tamsel::CameraRig {

bool HasCamera(const std::shared_ptr<CM_Config>& config) { return config && Engine::IsAlive(config->cm.lock()); }

bool AimsAtOneRole(CMType type) {
    return type == CMType::FollowLook || type == CMType::RoleDetail || type == CMType::ChairFollowLook;
}

std::shared_ptr<CM_Config> GetCM(const std::weak_ptr<AudioRoomCameraCfg>& weakCfg, CMType type) {
    auto cfg = weakCfg.lock();
    if (!Engine::IsAlive(cfg)) return nullptr;
    // Stays null for a value that matches no case, such as one cast from a plain int, and
    // HasCamera turns that into no set-up.
    std::shared_ptr<CM_Config> found;
    switch (type) {
        case CMType::FullView: found = cfg->cm_FullView; break;
        case CMType::FollowLook: found = cfg->cm_FollowLook; break;
        case CMType::RoleDetail: found = cfg->cm_RoleDetail; break;
        case CMType::ChairFollowLook: found = cfg->cm_ChairFollowLook; break;
        case CMType::Foucs_ChairGroup:
            // Without seats to go by, the first group in the list stands for the kind.
            if (!cfg->cm_Foucs_ChairGroup.empty()) found = cfg->cm_Foucs_ChairGroup.front();
            break;
    }
    return HasCamera(found) ? found : nullptr;
}

std::shared_ptr<CM_Config> GetCM_ChairGroup(const std::weak_ptr<AudioRoomCameraCfg>& weakCfg,
                                            const std::vector<int>& chairIds) {
    auto cfg = weakCfg.lock();
    if (!Engine::IsAlive(cfg)) return nullptr;
    std::shared_ptr<ChairGroup_CM> best;
    for (const auto& group : cfg->cm_Foucs_ChairGroup) {
        if (!group) continue;
        // For seat 2, groups {1,2,3,4}, {1,2} and {2,3} all cover it: {1,2} beats the first on
        // size, and {2,3} is no smaller, so {1,2} stays. An empty seat list is covered by every
        // group and gives the smallest.
        const bool covers = std::all_of(chairIds.begin(), chairIds.end(), [&](int id) {
            return std::find(group->chairIdxs.begin(), group->chairIdxs.end(), id) != group->chairIdxs.end();
        });
        if (covers && (!best || group->chairIdxs.size() < best->chairIdxs.size())) best = group;
    }
    // The camera is not checked here, unlike in GetCM; TargetOrFullView does that before a switch.
    return best;
}

std::shared_ptr<CM_Config> TargetOrFullView(std::shared_ptr<CM_Config> targetCM,
                                            const std::weak_ptr<AudioRoomCameraCfg>& cfg) {
    if (HasCamera(targetCM)) return targetCM;
    Engine::Console::LogError(kNullTargetLine);
    return GetCM(cfg, CMType::FullView);
}

void MakeLive(std::shared_ptr<CM_Config>& curCM, const std::shared_ptr<CM_Config>& targetCM,
              const std::shared_ptr<Engine::Transform>& follow, const std::shared_ptr<Engine::Transform>& lookAt,
              const std::shared_ptr<Engine::GameObject>& targetGO, OccluderHiderBase* hider) {
    if (curCM) {
        // The old camera goes off before the new one comes on, so the two are not active together.
        // Switching to the set-up already live turns its object off and on again.
        if (auto live = curCM->cm.lock(); Engine::IsAlive(live)) live->gameObject()->SetActive(false);
    }
    curCM = targetCM;
    auto camera = targetCM->cm.lock();
    // The lock above is used unchecked, so callers must have a set-up that passed HasCamera. A
    // null follow or look-at target replaces the previous one.
    camera->set_Follow(follow);
    camera->set_LookAt(lookAt);
    targetCM->targetGO = targetGO;
    const CMType type = targetCM->type;
    // The other kinds keep whatever axis values their camera had, as does a camera that is not a
    // plain VirtualCamera or has no PovAim stage.
    if (targetCM->isPOV &&
        (type == CMType::FullView || type == CMType::RoleDetail || type == CMType::Foucs_ChairGroup)) {
        if (auto plain = std::dynamic_pointer_cast<Vcam::VirtualCamera>(camera)) {
            if (auto pov = plain->GetStage<Vcam::PovAim>()) {
                pov->verticalAxis.Value = targetCM->verticalAxisInit;
                pov->horizontalAxis.Value = targetCM->horizontalAxisInit;
            }
        }
    }
    // Comes after the targets and axes are set, so the camera does not become active with those of
    // the previous switch.
    camera->gameObject()->SetActive(true);
    AimHider(hider, curCM);
}

void AimHider(OccluderHiderBase* hider, const std::shared_ptr<CM_Config>& curCM) {
    if (!hider) return;
    // Before the first switch curCM is null and group mode applies. If the role shown is gone, the
    // hider gets a null aim and leaves its hidden set as it is.
    if (curCM && AimsAtOneRole(curCM->type)) {
        hider->StartCulling(curCM->targetGO.lock());
    } else {
        hider->StartCullingGroup();
    }
}

std::shared_ptr<Vcam::CameraBrain> TakeBrain(Engine::GameObject& cameraObject, BlendsHandle& loadHandle) {
    auto brain = cameraObject.GetComponent<Vcam::CameraBrain>();
    if (brain) return brain;
    brain = cameraObject.AddComponent<Vcam::CameraBrain>();
    brain->defaultBlend = {Vcam::BlendStyle::Cut, 1.0f};
    // The load can finish after the brain is destroyed; a strong pointer in the callback would
    // keep the brain in memory until then.
    std::weak_ptr<Vcam::CameraBrain> weakBrain = brain;
    loadHandle = Common::ResManager::Instance().LoadAssetAsync<Vcam::CameraBlendSettings>(
        kBlendsAddress, [weakBrain](std::shared_ptr<Vcam::CameraBlendSettings> settings) {
            if (auto held = weakBrain.lock(); Engine::IsAlive(held)) held->customBlends = std::move(settings);
        });
    return brain;
}

void DestroyBrain(const std::weak_ptr<Vcam::CameraBrain>& weakBrain) {
    if (auto brain = weakBrain.lock(); Engine::IsAlive(brain))
        Engine::Destroy(std::static_pointer_cast<Engine::Component>(brain));
}

void ReleaseBlends(BlendsHandle& loadHandle) {
    if (!loadHandle) return;
    // The reset after the release makes a second call do nothing. The handle is also empty when
    // TakeBrain found a brain already there and loaded nothing.
    loadHandle->Release();
    loadHandle.reset();
}

int PointerEventMask() { return Engine::LayerMask::GetMask({"Default", "UI_3D"}); }

void PassFovToShaders(const std::weak_ptr<Render::Camera>& weakCamera, float& preFOV) {
    auto camera = weakCamera.lock();
    // The caller keeps preFOV between calls, so the global is written on a change and not every
    // frame.
    if (!Engine::IsAlive(camera) || camera->fieldOfView == preFOV) return;
    preFOV = camera->fieldOfView;
    Render::Shader::SetGlobalFloat("_CameraFOV", preFOV);
}

}  // namespace Tamsel::CameraRig
