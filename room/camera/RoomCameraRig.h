// The steps the room's camera rigs share: finding set-ups in the scene's configuration, making
// one live (aiming it, presetting its point-of-view axes, aiming the occluder hider), taking
// the main camera's brain with its blends, and handing the field of view to the shaders. The
// rigs differ in how they refuse switches, where they find a role's bones and how they adapt
// the main camera; that stays with each rig.
#pragma once

#include <memory>
#include <vector>

#include "core/content/LoadHandle.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/vcam/CameraBlend.h"
#include "platform/vcam/CameraBrain.h"
#include "room/camera/AudioRoomCameraCfg.h"
#include "room/camera/OccluderHiderBase.h"

namespace Tamsel::CameraRig {

using BlendsHandle = std::shared_ptr<Common::LoadHandle<Vcam::CameraBlendSettings>>;

constexpr const char* kBlendsAddress = "Assets/Scenes/AudioRoom_CfgDatas/Main Camera Blends.asset";
constexpr const char* kNullTargetLine = "CameraMgr:SetCurCM targetCM is NULL! will use FullView instead!!";

// A set-up counts only while its camera is there.
bool HasCamera(const std::shared_ptr<CM_Config>& config);
// FollowLook, RoleDetail and ChairFollowLook show one role (the hider's single mode).
bool AimsAtOneRole(CMType type);

// The set-up of a kind; none without a configuration, for a set-up whose camera is gone, for
// an empty chair-group list or an unknown kind.
std::shared_ptr<CM_Config> GetCM(const std::weak_ptr<AudioRoomCameraCfg>& cfg, CMType type);
// The smallest chair-group set-up holding every given seat (the earliest among equals).
std::shared_ptr<CM_Config> GetCM_ChairGroup(const std::weak_ptr<AudioRoomCameraCfg>& cfg,
                                            const std::vector<int>& chairIds);
// The target when it has its camera; otherwise the error line and the full view (none when
// that is missing too: the switch then changes nothing).
std::shared_ptr<CM_Config> TargetOrFullView(std::shared_ptr<CM_Config> targetCM,
                                            const std::weak_ptr<AudioRoomCameraCfg>& cfg);
// Makes `targetCM` (which has its camera) the live set-up: the old one's camera object off,
// the follow and look-at targets and the aimed role set, the point-of-view axes preset for the
// full view, role detail and chair groups, the camera object on, the hider aimed.
void MakeLive(std::shared_ptr<CM_Config>& curCM, const std::shared_ptr<CM_Config>& targetCM,
              const std::shared_ptr<Engine::Transform>& follow, const std::shared_ptr<Engine::Transform>& lookAt,
              const std::shared_ptr<Engine::GameObject>& targetGO, OccluderHiderBase* hider);
// Single mode at the live set-up's role when it shows one role, group mode otherwise.
void AimHider(OccluderHiderBase* hider, const std::shared_ptr<CM_Config>& curCM);

// The brain on the main camera's object. A new one gets an instant cut of 1 s and, when the
// blend settings arrive while it still exists, those blends; an existing one keeps its own.
std::shared_ptr<Vcam::CameraBrain> TakeBrain(Engine::GameObject& cameraObject, BlendsHandle& loadHandle);
void DestroyBrain(const std::weak_ptr<Vcam::CameraBrain>& brain);
void ReleaseBlends(BlendsHandle& loadHandle);
// The layers pointer events reach 3-D objects on: "Default" and "UI_3D".
int PointerEventMask();
// Sets the shader global "_CameraFOV" when the camera's field of view differs from `preFOV`.
void PassFovToShaders(const std::weak_ptr<Render::Camera>& camera, float& preFOV);

}  // namespace Tamsel::CameraRig
