/*
 * Registers the reference room's hider component by name and overrides the two questions its base
 * class asks: which roles to consider and which layer holds scenery. Both answers are worked out
 * afresh on each call, and nothing is kept between calls.
 */
#include "room/camerabak/CinemachineHideCullingObjects_bak.h"

#include "platform/catalog/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LayerMask.h"
#include "room/roles/RoleCtrl_bak.h"

namespace Tamsel::HotScripts::AudioRoom_Bak {
namespace {
const Catalog::RegisterComponent<CinemachineHideCullingObjects_bak> kHider{"CinemachineHideCullingObjects_bak"};
}  // namespace

CinemachineHideCullingObjects_bak::~CinemachineHideCullingObjects_bak() = default;

std::vector<std::shared_ptr<Engine::Transform>> CinemachineHideCullingObjects_bak::GroupRoles() const {
    std::vector<std::shared_ptr<Engine::Transform>> roles;
    const RoleCtrlList_bak* list = RoleCtrlList_bak::Registered();
    if (!list) return roles;
    for (const auto& ctrl : list->RoleCtrls()) {
        // A destroyed avatar is left out.
        auto object = Engine::IsAlive(ctrl) ? ctrl->gameObject() : nullptr;
        // The controller and its game object are tested separately; failing either test skips the
        // entry, so the result may be shorter than the controller list.
        if (object && object->IsAlive()) roles.push_back(object->transform().shared());
    }
    return roles;
}

int CinemachineHideCullingObjects_bak::SceneryLayerMask() const { return Engine::LayerMask::GetMask({"Environment"}); }

}  // namespace Tamsel::HotScripts::AudioRoom_Bak
