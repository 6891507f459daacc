// The avatar rig as the scripts see it: Tamsel.RoleBoneData (a component: AddComponent,
// GetComponent), Tamsel.SkinnedUtil, Tamsel.BodyShapeMap (what ExportScaleData answers), the
// numbers of Tamsel.BoneScaleType and Tamsel.MountPoint, and Engine.Transform's name,
// position and scene object. The script host registers them in every new state.
#pragma once

#include <lua.hpp>

namespace Tamsel::Bindings {

void RegisterAvatarRig(lua_State* L);

}  // namespace Tamsel::Bindings
