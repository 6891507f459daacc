// The reference room's manager that is still a placeholder (the local room server is in
// room/data, the seat manager in room/seatsui, the effects and role resources in room/roleres).
// It overrides Init, Start and OnDestroy without the base (so its State stays Inited); what it
// does comes with the room's roles.
#pragma once

#include "room/logic/BaseGameManager_bak.h"

namespace Tamsel::HotScripts::AudioRoom_Bak {

class AudioRoomRoleMgr_bak : public BaseGameManager_bak {
public:
    static constexpr const char* kFullName = "Tamsel.HotScripts.AudioRoom_Bak.AudioRoomRoleMgr_bak";
    ~AudioRoomRoleMgr_bak() override;
    void Init() override {}
    void Start() override {}
    void OnDestroy() override {}
};

}  // namespace Tamsel::HotScripts::AudioRoom_Bak
