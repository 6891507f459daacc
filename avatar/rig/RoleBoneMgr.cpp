/*
 * Appends rigs without checking for duplicates; removal drops one entry per call and ignores a rig
 * not listed.
 */
#include "avatar/rig/RoleBoneMgr.h"

#include <algorithm>

namespace Tamsel {

void RoleBoneMgr::AddRoleBoneData(const std::shared_ptr<RoleBoneData>& rig) { list.push_back(rig); }

void RoleBoneMgr::RemoveRoleBoneData(const std::shared_ptr<RoleBoneData>& rig) {
    auto it = std::find(list.begin(), list.end(), rig);
    if (it != list.end()) list.erase(it);
}

}  // namespace Tamsel
