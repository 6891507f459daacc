// The reference room's managers that are still placeholders (the local room server is in
// room/data). Each overrides Init, Start and OnDestroy without the base (so its State stays
// Inited); what they do comes with the room's roles, seats, effects and resources.
#pragma once

#include "room/logic/BaseGameManager_bak.h"

namespace Tamsel::HotScripts::AudioRoom_Bak {

class AudioRoomScene3dMgr_bak : public BaseGameManager_bak {
public:
    static constexpr const char* kFullName = "Tamsel.HotScripts.AudioRoom_Bak.AudioRoomScene3dMgr_bak";
    explicit AudioRoomScene3dMgr_bak(int sceneId) : sceneId_(sceneId) {}
    ~AudioRoomScene3dMgr_bak() override;
    void Init() override {}
    // Builds the seat buttons.
    void Start() override;
    void OnDestroy() override {}
    int sceneId() const { return sceneId_; }
    bool seatButtonsBuilt() const { return seatButtonsBuilt_; }

private:
    int sceneId_;
    bool seatButtonsBuilt_ = false;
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
