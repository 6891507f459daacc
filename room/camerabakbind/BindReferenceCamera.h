// The reference room's camera rig as the scripts see it, in Tamsel.HotScripts.AudioRoom_Bak:
// CameraMgr_bak (a component: curCM, GetCM, GetCM_Chair, GetCM_ChairGroup, SetCurCM aimed at
// an avatar controller, GetBoneTr, SetUpCamera, UnSetUpCamera, SetFoucsOnRole,
// SetFouceOnEvent), CinemachineHideCullingObjects_bak (a component: StartCulling,
// StartCullingGroup, StopCulling, CheckCollisionMultiPos) and RoleCtrl_bak (a component).
// The set-ups it hands out are the live rig's Tamsel.CM_Config and Tamsel.CMType, whose
// bindings it brings along.
#pragma once

#include <lua.hpp>

#include "shell/scripthost/ScriptHolds.h"

namespace Tamsel::CameraBakBind {

// Adds the bindings (and the live rig's) to every new script state. Programs that link this
// library whole have them added at start-up.
void Register();

// The bindings themselves, in one state.
void BindReferenceCamera(lua_State* L, ScriptHolds& holds);

}  // namespace Tamsel::CameraBakBind
