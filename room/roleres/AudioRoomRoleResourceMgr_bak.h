// The reference room's role resources: the avatars' animator controller and head-up display
// template, loaded when the manager starts, and the 14 role template ids from which room
// avatars are made. It reports ready after one routine wait, without waiting for the loads:
// the avatar factory copes with content that has not arrived yet.
#pragma once

#include <array>
#include <memory>

#include "core/content/LoadHandle.h"
#include "platform/anim/AnimatorController.h"
#include "platform/catalog/TemplateAsset.h"
#include "platform/engine/Routine.h"
#include "room/logic/BaseGameManager_bak.h"

namespace Tamsel::HotScripts::AudioRoom_Bak {

// The room avatar's controller (made by the avatar factory).
class RoleCtrl_bak;

class AudioRoomRoleResourceMgr_bak : public BaseGameManager_bak {
public:
    static constexpr const char* kFullName = "Tamsel.HotScripts.AudioRoom_Bak.AudioRoomRoleResourceMgr_bak";
    static constexpr const char* kAnimatorControllerAddress = "Assets/Arts/Animation/Mr_AudioRoom.controller";
    static constexpr const char* kRoleHudAddress = "Assets/Arts/AudioRoom/Prefabs/RoleHUDRoot.prefab";

    ~AudioRoomRoleResourceMgr_bak() override;
    // Starts both loads (no callbacks) and the readiness routine on the routine host.
    void Init() override;
    void Start() override {}
    // Stops the readiness routine while the routine host still exists; releases both loads.
    void OnDestroy() override;

    bool HasInit() const { return *hasInit_; }
    // A template id drawn uniformly from roleTemplateList.
    int PickRoleTemplateId() const;
    // Draws a template id; no controller is made from it yet, so the result is none.
    std::shared_ptr<RoleCtrl_bak> CreateAudioRoomRole();

    Engine::RoutineHandle initCor;
    std::shared_ptr<Common::LoadHandle<Engine::AnimatorControllerAsset>> aniController;
    std::shared_ptr<Common::LoadHandle<Catalog::TemplateAsset>> roleHUD;
    std::array<int, 14> roleTemplateList{1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 15, 16, 19};

private:
    // Shared with the readiness routine, so that a routine outliving the manager writes
    // nothing freed.
    std::shared_ptr<bool> hasInit_ = std::make_shared<bool>(false);
};

}  // namespace Tamsel::HotScripts::AudioRoom_Bak
