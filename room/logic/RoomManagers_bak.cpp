#include "room/logic/RoomManagers_bak.h"

namespace Tamsel::HotScripts::AudioRoom_Bak {

AudioRoomRoleMgr_bak::~AudioRoomRoleMgr_bak() = default;

}  // namespace Tamsel::HotScripts::AudioRoom_Bak
