/*
 * Fills in the two choices OccluderHiderBase leaves to its subclasses: the roles that group mode
 * weighs and the layer mask for its box sweep.
 */
#include "room/camera/CinemachineHideCullingObjects.h"

#include "platform/catalog/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LayerMask.h"

namespace Tamsel {
namespace {
const Catalog::RegisterComponent<CinemachineHideCullingObjects> kHider{"CinemachineHideCullingObjects"};
}  // namespace

CinemachineHideCullingObjects::~CinemachineHideCullingObjects() = default;

std::vector<std::weak_ptr<Engine::Transform>>& CinemachineHideCullingObjects::ShouldCullOffTransforms() {
    // Created on first use and never deleted, so a script can still touch the list while other
    // statics are being destroyed at exit.
    static auto* transforms = new std::vector<std::weak_ptr<Engine::Transform>>();
    return *transforms;
}

std::vector<std::shared_ptr<Engine::Transform>> CinemachineHideCullingObjects::LiveCullOffTransforms() {
    std::vector<std::shared_ptr<Engine::Transform>> roles;
    for (const auto& weak : ShouldCullOffTransforms()) {
        auto role = weak.lock();
        // A locked transform can outlive its game object, so both must be there before the role
        // counts.
        if (role && role->gameObject().IsAlive()) roles.push_back(std::move(role));
    }
    return roles;
}

std::vector<std::shared_ptr<Engine::Transform>> CinemachineHideCullingObjects::GroupRoles() const {
    return LiveCullOffTransforms();
}

int CinemachineHideCullingObjects::SceneryLayerMask() const {
    return Engine::LayerMask::GetMask({"Environment", "Env_Reflection"});
}

}  // namespace Tamsel
