#include "room/root/AppRoot_bak.h"

#include "platform/catalog/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "room/data/AudioRoomNetDataMgr_bak.h"
#include "room/logic/RoomManagers_bak.h"
#include "room/roleres/AudioRoomEffectMgr_bak.h"
#include "room/roleres/AudioRoomRoleResourceMgr_bak.h"

namespace Tamsel::HotScripts::AudioRoom_Bak {
void ReadFields(Catalog::FieldReader&, AppRoot_bak&) {}  // no fields

namespace {
const Catalog::RegisterComponent<AppRoot_bak> kAppRoot{"AppRoot_bak"};
}  // namespace

AppRoot_bak::~AppRoot_bak() = default;

void AppRoot_bak::Start() {
    // The order matters: the role manager needs the scene's camera rig and seats, and the
    // local room server registers its listeners last.
    BaseGameManager_bak::NewMgr<AudioRoomEffectMgr_bak>();
    BaseGameManager_bak::NewMgr<AudioRoomRoleResourceMgr_bak>();
    BaseGameManager_bak::NewMgr<AudioRoomScene3dMgr_bak>(0);
    if (auto scene = BaseGameManager_bak::Instance<AudioRoomScene3dMgr_bak>()) scene->Start();
    BaseGameManager_bak::NewMgr<AudioRoomRoleMgr_bak>();
    BaseGameManager_bak::NewMgr<AudioRoom::AudioRoomNetDataMgr_bak>();
    Engine::Engine::Current().set_targetFrameRate(kTargetFrameRate);
}

void AppRoot_bak::OnDestroy() { BaseGameManager_bak::DestroyAll(); }

}  // namespace Tamsel::HotScripts::AudioRoom_Bak
