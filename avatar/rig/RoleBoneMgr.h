// The registry of rigs: a component singleton holding a list of rigs. Nothing in the module
// adds to it; its per-frame step visits nothing.
#pragma once

#include <memory>
#include <vector>

#include "core/singleton/MonoSingleton.h"

namespace Tamsel {

class RoleBoneData;

class RoleBoneMgr : public Common::MonoSingleton<RoleBoneMgr> {
public:
    void AddRoleBoneData(const std::shared_ptr<RoleBoneData>& rig);
    // Removes the rig's first occurrence.
    void RemoveRoleBoneData(const std::shared_ptr<RoleBoneData>& rig);

    std::vector<std::shared_ptr<RoleBoneData>> list;
};

}  // namespace Tamsel
