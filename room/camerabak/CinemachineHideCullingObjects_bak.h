// The reference room's occluder hider (see OccluderHiderBase): in group mode it considers the
// transforms of the role manager's avatar controllers (none while no role manager is
// registered), and only colliders on the layer "Environment" count.
#pragma once

#include <memory>
#include <vector>

#include "room/camera/OccluderHiderBase.h"

namespace Tamsel::HotScripts::AudioRoom_Bak {

class CinemachineHideCullingObjects_bak : public OccluderHiderBase {
public:
    ~CinemachineHideCullingObjects_bak() override;

protected:
    std::vector<std::shared_ptr<Engine::Transform>> GroupRoles() const override;
    int SceneryLayerMask() const override;
};

}  // namespace Tamsel::HotScripts::AudioRoom_Bak
