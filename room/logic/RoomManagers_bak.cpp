#include "room/logic/RoomManagers_bak.h"

namespace Tamsel::HotScripts::AudioRoom_Bak {

AudioRoomEffectMgr_bak::~AudioRoomEffectMgr_bak() = default;
AudioRoomRoleResourceMgr_bak::~AudioRoomRoleResourceMgr_bak() = default;
AudioRoomRoleMgr_bak::~AudioRoomRoleMgr_bak() = default;

}  // namespace Tamsel::HotScripts::AudioRoom_Bak
