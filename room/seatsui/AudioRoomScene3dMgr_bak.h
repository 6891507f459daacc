// The reference room's seat manager. When it is made it takes the room scene's seat layout
// (the first AudioRoomChairCfgMgr of the loaded scenes, which it then deactivates) and keeps
// a copy; Start puts one seat button (ChairBtn_bak) over every seat, under "ChairInfos_Root"
// below the scene's "DynamicRoot", cloned from the scene's "SceneHUD" template. It answers
// seat and button lookups for the rest of the room; OnDestroy removes the buttons and the
// layout, after which every lookup gives none.
//
// Main thread only. Its lines go to the engine console only.
#pragma once

#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/delegate/MulticastDelegate.h"
#include "room/logic/BaseGameManager_bak.h"
#include "room/seats/ChairCfg.h"
#include "room/seatsui/ChairBtn_bak.h"

namespace Tamsel::Engine {
class GameObject;
}

namespace Tamsel::HotScripts::AudioRoom_Bak {

class AudioRoomScene3dMgr_bak : public BaseGameManager_bak {
public:
    static constexpr const char* kFullName = "Tamsel.HotScripts.AudioRoom_Bak.AudioRoomScene3dMgr_bak";

    explicit AudioRoomScene3dMgr_bak(int sceneId);
    ~AudioRoomScene3dMgr_bak() override;

    void Init() override {}
    // Makes the seat buttons.
    void Start() override;
    // Destroys the buttons (and the template with them) and drops the layout.
    void OnDestroy() override;

    // The first seat of the layout with that index, or none.
    std::shared_ptr<ChairInfo> GetChairInfo(int idx) const;
    // The first button whose seat has that index, or none.
    std::shared_ptr<ChairBtn_bak> GetChairBtn(int idx) const;
    // The first seat, or the first button whose seat, has that server index and kind.
    std::shared_ptr<ChairInfo> GetChairInfoByServerId(int serverIdx, ChairType chairType) const;
    std::shared_ptr<ChairBtn_bak> GetChairBtnByServerId(int serverIdx, ChairType chairType) const;
    // The layout's entrance and exit poses (identity once the layout is gone).
    glm::mat4 GetEntranceInfo() const;
    glm::mat4 GetExitInfo() const;

    int sceneId;                                           // given at creation; only for the error line
    std::shared_ptr<ChairCfg> sceneCfg;                    // the copy of the layout (seats shared with the scene)
    std::vector<std::shared_ptr<ChairBtn_bak>> chairBtns;  // one per seat, in layout order
    // Raised with sceneId once the buttons have been made.
    static inline Common::MulticastDelegate<int> OnInitScene3dData;
    std::shared_ptr<Engine::GameObject> btnRoot;  // "ChairInfos_Root"

private:
    template <class Match>
    std::shared_ptr<ChairInfo> FirstSeat(Match match) const;
    template <class Match>
    std::shared_ptr<ChairBtn_bak> FirstButton(Match match) const;
};

}  // namespace Tamsel::HotScripts::AudioRoom_Bak
