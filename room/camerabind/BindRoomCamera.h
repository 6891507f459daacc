// The room camera rig as the scripts see it: Tamsel.CameraMgr (a component: curCM, GetCM,
// GetCM_Chair, GetCM_ChairGroup, SetCurCM), the set-ups it hands out (Tamsel.CM_Config,
// Tamsel.Chair_CM, Tamsel.ChairGroup_CM), the hider's shared role list
// (Tamsel.CinemachineHideCullingObjects.ShouldCullOffTransforms), Tamsel.CharacterVirtualHeadRig
// (a component: Init) and the numbers of Tamsel.CMType and Tamsel.CorrectionMode.
#pragma once

#include <lua.hpp>

#include "shell/scripthost/ScriptHolds.h"

namespace Tamsel::CameraBind {

// Adds the bindings to every new script state (an extension of the script host's
// registrations). Programs that link this library whole have it added at start-up.
void Register();

// The bindings themselves, in one state.
void BindRoomCamera(lua_State* L, ScriptHolds& holds);

}  // namespace Tamsel::CameraBind
