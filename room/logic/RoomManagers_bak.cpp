#include "room/logic/RoomManagers_bak.h"

namespace Tamsel::HotScripts::AudioRoom_Bak {

AudioRoomScene3dMgr_bak::~AudioRoomScene3dMgr_bak() = default;
AudioRoomRoleMgr_bak::~AudioRoomRoleMgr_bak() = default;

void AudioRoomScene3dMgr_bak::Start() {
    // The seat buttons themselves come with the room's seats; here the step is marked done.
    seatButtonsBuilt_ = true;
}

}  // namespace Tamsel::HotScripts::AudioRoom_Bak
