// The demo role's animation: RoleAnims.glb holds the demo skeleton and one clip per state of
// the role controller, and Role.controller plays them on two layers.
//
// The states are those the reference room's avatars play: standing idle, the walk, the wave,
// sitting down, the seated idles, talking and getting up for low and high chairs, the gift
// clips and the six thank clips. "Base Layer" poses the whole body; "Upper Layer" holds the
// same states with clips of the spine, head and arms only ("<state>_Upper").
#pragma once

#include <string>
#include <vector>

namespace Tamsel::Model {

struct DemoStateInfo {
    std::string name;
    float seconds;  // the clip's length
    bool loop;
};

// Every state of the controller, in its order.
std::vector<DemoStateInfo> DemoRoleStates();
// The .glb file of the skeleton and the clips.
std::string DemoAnimationsGlb();
// The controller's JSON text, naming the clips at this address.
std::string DemoControllerJson(const std::string& clipsAddress = "Assets/Models/RoleAnims.glb");

}  // namespace Tamsel::Model
