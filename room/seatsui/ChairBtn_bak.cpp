/*
 * Drives one seat button: its icon, touch area, label and tap. Awake collects the parts, Start
 * does the first full refresh, and set_State repeats the icon part on later changes. Icons load
 * asynchronously through LoadIcon and come back to OnIconLoad, while LateUpdate keeps fitting the
 * collider to the camera distance. A tap only sends a request; the button does not change its own
 * state.
 */
#include "room/seatsui/ChairBtn_bak.h"

#include <algorithm>

#include "core/content/ResManager.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/mesh/Renderer.h"
#include "platform/mesh/Texture2D.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/TextLabel.h"
#include "room/data/AudioRoomNetDataMgr_bak.h"

namespace {

using namespace Tamsel;
using NetDataMgr = HotScripts::AudioRoom::AudioRoomNetDataMgr_bak;

constexpr glm::vec4 kAudienceLabel{0, 0, 1, 1};  // blue
constexpr glm::vec4 kOnMicLabel{1, 0, 0, 1};     // red
constexpr float kTan30 = 0.57735f;               // half the on-screen height per unit of distance

}  // namespace

ChairBtn_bak::~ChairBtn_bak() = default;

void ChairBtn_bak::Awake() {
    onShortClickEvent = Common::Action(this, &ChairBtn_bak::OnClick, "OnClick");
    hudIcon = GetComponent<Engine::MeshRenderer>();
    collider = GetComponent<Physics::SphereCollider>();
    // Must be read before the first LateUpdate, which overwrites the radius; later sizes are
    // blended from this authored value.
    if (collider) initHudScale = collider->radius;
    if (auto go = gameObject()) {
        if (auto tip = go->transform().Find("NameTip")) nameText = tip->GetComponent<Render::TextMeshPro>();
    }
    // The shared material's vector: one per template, read once.
    if (auto shared = hudIcon ? hudIcon->sharedMaterial() : nullptr; shared && shared->HasProperty("_Scale")) {
        hudScaleFactor = shared->GetColor("_Scale");
    }
}

void ChairBtn_bak::Start() {
    RefreshTip();
    RefreshState();
}

void ChairBtn_bak::LateUpdate() {
    EventTrigger3D::LateUpdate();
    KeepColliderSizeWithCamera();
}

void ChairBtn_bak::OnDestroy() {
    // A load that completes after the button has gone is released as it arrives, unapplied.
    for (auto& load : iconLoads_) {
        if (!load->isComplete) load->Release();
    }
    iconLoads_.clear();
}

// The state is stored even while there is no seat, so a value set early is applied by the next
// refresh that finds one.
void ChairBtn_bak::set_State(ChairState state) {
    _state = state;
    RefreshState();
}

void ChairBtn_bak::Refresh() {
    RefreshTip();
    RefreshState();
}

// Idle shows an icon and takes touches, Occupying shows an icon without touches, and Occupied
// hides the icon and loads nothing.
void ChairBtn_bak::RefreshState() {
    if (!chairInfo) return;
    bool iconShown = false, touchable = false;
    const char* texture = nullptr;
    switch (_state) {
        case ChairState::Occupying:
            iconShown = true;
            texture = kOccupyingIcon;
            break;
        case ChairState::Occupied: break;
        case ChairState::Idle:
            iconShown = touchable = true;
            texture = chairInfo->type == ChairType::ON_AUDIO ? kIdleOnMicIcon : kIdleAudienceIcon;
            break;
        default: return;  // not a state: nothing changes
    }
    if (hudIcon) hudIcon->set_enabled(iconShown);
    // Disabling the collider, not a test in OnClick, is what limits touches to idle seats.
    if (collider) collider->set_enabled(touchable);
    if (texture) LoadIcon(texture);
}

void ChairBtn_bak::LoadIcon(const std::string& address) {
    // Finished handles are dropped on each new load, so the list does not grow with the number of
    // state changes.
    std::erase_if(iconLoads_, [](const IconLoad& load) { return load->isComplete; });
    // Loads are not cancelled by a later state change: one that completes later is shown last.
    std::weak_ptr<ChairBtn_bak> self = std::static_pointer_cast<ChairBtn_bak>(shared_from_this());
    iconLoads_.push_back(Common::ResManager::Instance().LoadAssetAsync<Engine::Texture2D>(
        address, [self](std::shared_ptr<Engine::Texture2D> texture) {
            // The callback holds only a weak pointer, so a pending load does not keep the button
            // alive. The texture goes either to the living button or straight back to the resource
            // manager.
            auto button = self.lock();
            if (Engine::IsAlive(button)) {
                button->OnIconLoad(texture);
            } else if (texture) {
                Common::ResManager::Instance().Release(texture);
            }
        }));
}

size_t ChairBtn_bak::pendingIconLoads() const {
    return static_cast<size_t>(
        std::count_if(iconLoads_.begin(), iconLoads_.end(), [](const IconLoad& load) { return !load->isComplete; }));
}

void ChairBtn_bak::OnIconLoad(const std::shared_ptr<Engine::Texture2D>& texture) {
    // A load that delivered no texture leaves the previous picture in place.
    if (!texture || !hudIcon) return;
    if (auto own = hudIcon->material()) own->SetTexture("_MainTex", texture);
}

void ChairBtn_bak::RefreshTip() {
    if (!chairInfo) return;
    if (auto go = gameObject()) go->transform().set_position(chairInfo->HUDWorldPos);
    if (!nameText) return;
    nameText->text = std::to_string(chairInfo->idx) + ":" + chairInfo->name;
    nameText->color = chairInfo->type == ChairType::OFF_AUDIO ? kAudienceLabel : kOnMicLabel;
}

// Blends between a radius that grows with distance and the authored one. With distance 10, x =
// 0.1, z = 0.5 and an authored radius of 1, a is 0.577 and the result is 0.577 + 0.5 * 0.423 =
// 0.789.
void ChairBtn_bak::KeepColliderSizeWithCamera() {
    if (!collider) return;
    auto camera = mainCam.lock();
    // The camera is looked up again only when the remembered one is gone, for instance after it
    // was destroyed.
    if (!Engine::IsAlive(camera)) {
        camera = Render::Camera::main();
        mainCam = camera;
    }
    auto cameraObject = camera ? camera->gameObject() : nullptr;
    auto go = gameObject();
    if (!cameraObject || !go) return;  // no main camera: the radius stays
    const float d = glm::distance(cameraObject->transform().position(), go->transform().position());
    const float a = d * kTan30 * hudScaleFactor.x;
    const float t = std::clamp(hudScaleFactor.z, 0.0f, 1.0f);
    // Computed from initHudScale and not from the current radius; otherwise the blend would build
    // on its own result frame after frame.
    collider->radius = a + t * (initHudScale - a);
}

void ChairBtn_bak::OnClick() {
    if (!chairInfo) return;
    Engine::Console::Log("@@@点击了座位:" + std::to_string(chairInfo->idx));
    auto server = BaseGameManager_bak::Instance<NetDataMgr>();
    auto self = server ? server->GetSelfRoleData() : nullptr;
    // Sends the member's present seat along with the wanted one; without a server or own role data
    // the tap ends at the console line.
    if (self) server->ReqChangeChairId(self->id, self->chairId, chairInfo->idx);
}
