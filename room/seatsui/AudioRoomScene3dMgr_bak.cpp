/*
 * Builds the room's seat buttons from a copied seat layout and answers lookups on both. The
 * constructor fills sceneCfg, Start walks it to fill chairBtns, and OnDestroy drops both, so the
 * calls belong in that order. The public lookups differ only in the condition they hand to
 * FirstSeat or FirstButton.
 */
#include "room/seatsui/AudioRoomScene3dMgr_bak.h"

#include <string>

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FindObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/LayerMask.h"

namespace Tamsel::HotScripts::AudioRoom_Bak {

AudioRoomScene3dMgr_bak::AudioRoomScene3dMgr_bak(int id) : sceneId(id), sceneCfg(std::make_shared<ChairCfg>()) {
    auto source = Engine::FindObjectOfType<AudioRoomChairCfgMgr>();
    // On this return sceneCfg is a freshly made ChairCfg, not null, so Start and the lookups still
    // have an object to read.
    if (!source) {
        Engine::Console::LogError("AudioRoom SceneCfg is NULL! sceneId = " + std::to_string(sceneId));
        return;
    }
    if (auto go = source->gameObject()) go->SetActive(false);
    sceneCfg->CopyData(source.get());
}

AudioRoomScene3dMgr_bak::~AudioRoomScene3dMgr_bak() = default;

void AudioRoomScene3dMgr_bak::Start() {
    auto dynamicRoot = Engine::FindActiveObject("DynamicRoot");
    btnRoot = Engine::GameObject::Create("ChairInfos_Root");
    if (dynamicRoot) btnRoot->SetParent(dynamicRoot);

    auto hud = Engine::FindActiveObject("SceneHUD");
    // Without the template no button is made and OnInitScene3dData is not raised; btnRoot already
    // exists by then and is still removed by OnDestroy.
    if (!hud) {
        Engine::Console::LogError("AudioRoom SceneHUD prefab is NULL!");
        return;
    }
    hud->SetParent(btnRoot);
    hud->SetActive(false);
    hud->set_layer(Engine::LayerMask::NameToLayer("UI_3D"));

    chairBtns.clear();
    if (sceneCfg) {
        for (const auto& seat : sceneCfg->ChairInfos()) {
            auto clone = Engine::Instantiate(hud);
            // A failed clone is skipped, so a position in chairBtns is not a seat number: if the
            // second of three clones fails, chairBtns[1] belongs to the third seat. Look buttons
            // up through chairInfo instead.
            if (!clone) continue;
            clone->SetParent(btnRoot);
            clone->SetActive(true);
            auto button = clone->AddComponent<ChairBtn_bak>();
            // The seat arrives only after AddComponent has returned, so code the button runs while
            // being added must cope with a null chairInfo.
            button->chairInfo = seat;
            chairBtns.push_back(button);
        }
    }
    if (OnInitScene3dData) OnInitScene3dData(sceneId);
}

void AudioRoomScene3dMgr_bak::OnDestroy() {
    // The check keeps a root that has already been destroyed from being destroyed again.
    if (Engine::IsAlive(btnRoot)) Engine::DestroyImmediate(btnRoot);
    btnRoot.reset();
    chairBtns.clear();
    sceneCfg.reset();
}

template <class Match>
std::shared_ptr<ChairInfo> AudioRoomScene3dMgr_bak::FirstSeat(Match match) const {
    if (!sceneCfg) return nullptr;
    for (const auto& seat : sceneCfg->ChairInfos()) {
        if (seat && match(*seat)) return seat;
    }
    return nullptr;
}

// chairBtns can still hold a button whose engine object is gone, so the alive test comes before
// its seat is read.
template <class Match>
std::shared_ptr<ChairBtn_bak> AudioRoomScene3dMgr_bak::FirstButton(Match match) const {
    for (const auto& button : chairBtns) {
        if (Engine::IsAlive(button) && button->chairInfo && match(*button->chairInfo)) return button;
    }
    return nullptr;
}

std::shared_ptr<ChairInfo> AudioRoomScene3dMgr_bak::GetChairInfo(int idx) const {
    return FirstSeat([idx](const ChairInfo& c) { return c.idx == idx; });
}

std::shared_ptr<ChairBtn_bak> AudioRoomScene3dMgr_bak::GetChairBtn(int idx) const {
    return FirstButton([idx](const ChairInfo& c) { return c.idx == idx; });
}

std::shared_ptr<ChairInfo> AudioRoomScene3dMgr_bak::GetChairInfoByServerId(int serverIdx, ChairType chairType) const {
    return FirstSeat([=](const ChairInfo& c) { return c.serverIdx == serverIdx && c.type == chairType; });
}

std::shared_ptr<ChairBtn_bak> AudioRoomScene3dMgr_bak::GetChairBtnByServerId(int serverIdx, ChairType chairType) const {
    return FirstButton([=](const ChairInfo& c) { return c.serverIdx == serverIdx && c.type == chairType; });
}

glm::mat4 AudioRoomScene3dMgr_bak::GetEntranceInfo() const {
    return sceneCfg ? sceneCfg->EntranceInfo() : glm::mat4(1.0f);
}

glm::mat4 AudioRoomScene3dMgr_bak::GetExitInfo() const { return sceneCfg ? sceneCfg->ExitInfo() : glm::mat4(1.0f); }

}  // namespace Tamsel::HotScripts::AudioRoom_Bak
