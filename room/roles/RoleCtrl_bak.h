// The controller on the avatar of each member of the reference room, a scene component on the
// avatar's root object, with the member record bound to it. The reference camera aims at its
// scene object and finds the bones it follows and looks at below its transform; the occluder
// hider keeps its transform in view.
//
// The walking, seating, HUD and gift behaviour come with the avatar controller.
#pragma once

#include <memory>
#include <vector>

#include "core/input/EventTrigger3D.h"
#include "room/data/RoleData.h"

namespace Tamsel::Catalog {
class FieldReader;
}

namespace Tamsel::HotScripts::AudioRoom_Bak {

class RoleCtrl_bak : public EventTrigger3D {
public:
    ~RoleCtrl_bak() override;

    // The bound member record; none until bound.
    std::shared_ptr<AudioRoom::RoleData> roleData;
};
void ReadFields(Catalog::FieldReader& r, RoleCtrl_bak& ctrl);

// What the room's camera reads of the role manager: its avatar controllers, in creation order.
// The role manager offers it; the occluder hider finds it in the manager registry under the
// role manager's full name.
class RoleCtrlList_bak {
public:
    static constexpr const char* kRoleMgrFullName = "Tamsel.HotScripts.AudioRoom_Bak.AudioRoomRoleMgr_bak";
    virtual ~RoleCtrlList_bak();
    virtual const std::vector<std::shared_ptr<RoleCtrl_bak>>& RoleCtrls() const = 0;

    // The registered role manager's list, or none when no role manager offering one is
    // registered.
    static const RoleCtrlList_bak* Registered();
};

}  // namespace Tamsel::HotScripts::AudioRoom_Bak
