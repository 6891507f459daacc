// Keeps the room's scenery from hiding the roles the camera shows (see OccluderHiderBase): in
// group mode it considers the role transforms the scripts list in ShouldCullOffTransforms, and
// only colliders on the layers "Environment" and "Env_Reflection" count.
#pragma once

#include <memory>
#include <vector>

#include "room/camera/OccluderHiderBase.h"

namespace Tamsel {

class CinemachineHideCullingObjects : public OccluderHiderBase {
public:
    ~CinemachineHideCullingObjects() override;

    // The role transforms group mode considers; shared by every hider and owned by the
    // scripts. Entries whose objects are gone are skipped.
    static std::vector<std::weak_ptr<Engine::Transform>>& ShouldCullOffTransforms();
    // The listed transforms still there, in list order.
    static std::vector<std::shared_ptr<Engine::Transform>> LiveCullOffTransforms();

protected:
    std::vector<std::shared_ptr<Engine::Transform>> GroupRoles() const override;
    int SceneryLayerMask() const override;
};

}  // namespace Tamsel
