/*
 * Starts two asset loads and a separate readiness routine, and undoes all three on destruction.
 * Nothing links the routine to the loads, so a true HasInit does not mean that either handle has
 * its asset.
 */
#include "room/roleres/AudioRoomRoleResourceMgr_bak.h"

#include "core/content/ResManager.h"
#include "core/singleton/CoroutineHelper.h"
#include "platform/engine/Random.h"

namespace Tamsel::HotScripts::AudioRoom_Bak {
namespace {

// One wait on a condition that always holds: the flag turns true at the routine host's next
// look at the routine, whatever the loads are doing.
Engine::Routine Readiness(std::shared_ptr<bool> hasInit) {
    co_await Engine::WaitUntil([] { return true; });
    *hasInit = true;
}

}  // namespace

AudioRoomRoleResourceMgr_bak::~AudioRoomRoleResourceMgr_bak() = default;

void AudioRoomRoleResourceMgr_bak::Init() {
    auto& loader = Common::ResManager::Instance();
    aniController = loader.LoadAssetAsync<Engine::AnimatorControllerAsset>(kAnimatorControllerAddress);
    roleHUD = loader.LoadAssetAsync<Catalog::TemplateAsset>(kRoleHudAddress);
    initCor = Common::CoroutineHelper::Instance()->StartCoroutine(Readiness(hasInit_));
}

void AudioRoomRoleResourceMgr_bak::OnDestroy() {
    // Exist is asked before Instance, so the host is used only while it is still there.
    if (initCor.running() && Common::CoroutineHelper::Exist())
        Common::CoroutineHelper::Instance()->StopCoroutine(initCor);
    initCor = {};
    auto& loader = Common::ResManager::Instance();
    loader.Release(aniController);
    aniController.reset();
    loader.Release(roleHUD);
    roleHUD.reset();
}

int AudioRoomRoleResourceMgr_bak::PickRoleTemplateId() const {
    // The upper bound is exclusive, giving 0 to 13 for the 14 entries. The drawn number is a
    // position, not an id: position 6 holds id 9.
    const int index = Engine::Random::Range(0, static_cast<int>(roleTemplateList.size()));
    return roleTemplateList[static_cast<size_t>(index)];
}

std::shared_ptr<RoleCtrl_bak> AudioRoomRoleResourceMgr_bak::CreateAudioRoomRole() {
    PickRoleTemplateId();
    return nullptr;
}

}  // namespace Tamsel::HotScripts::AudioRoom_Bak
