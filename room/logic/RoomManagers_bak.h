// The reference room's managers that are still placeholders (the local room server is in
// room/data, the seat manager in room/seatsui). Each overrides Init, Start and OnDestroy without the base (so its State
// stays Inited); what they do comes with the room's roles, seats, effects and resources.
#pragma once

#include "room/logic/BaseGameManager_bak.h"

namespace Tamsel::HotScripts::AudioRoom_Bak {

class AudioRoomEffectMgr_bak : public BaseGameManager_bak {
public:
    static constexpr const char* kFullName = "Tamsel.HotScripts.AudioRoom_Bak.AudioRoomEffectMgr_bak";
    ~AudioRoomEffectMgr_bak() override;
    void Init() override {}
    void Start() override {}
    void OnDestroy() override {}
};

class AudioRoomRoleResourceMgr_bak : public BaseGameManager_bak {
public:
    static constexpr const char* kFullName = "Tamsel.HotScripts.AudioRoom_Bak.AudioRoomRoleResourceMgr_bak";
    ~AudioRoomRoleResourceMgr_bak() override;
    void Init() override {}
    void Start() override {}
    void OnDestroy() override {}
};

class AudioRoomRoleMgr_bak : public BaseGameManager_bak {
public:
    static constexpr const char* kFullName = "Tamsel.HotScripts.AudioRoom_Bak.AudioRoomRoleMgr_bak";
    ~AudioRoomRoleMgr_bak() override;
    void Init() override {}
    void Start() override {}
    void OnDestroy() override {}
};

}  // namespace Tamsel::HotScripts::AudioRoom_Bak
