// The room camera rig as the scripts see it: Tamsel.CameraMgr (a component: curCM, GetCM,
// GetCM_Chair, GetCM_ChairGroup, SetCurCM), the set-ups it hands out (Tamsel.CM_Config,
// Tamsel.Chair_CM, Tamsel.ChairGroup_CM), the hider's shared role list
// (Tamsel.CinemachineHideCullingObjects.ShouldCullOffTransforms), Tamsel.CharacterVirtualHeadRig
// (a component: Init) and the numbers of Tamsel.CMType and Tamsel.CorrectionMode.
#pragma once

#include <lua.hpp>

#include <vector>

#include "platform/script/Binding.h"
#include "room/camera/AudioRoomCameraCfg.h"
#include "shell/scripthost/ScriptHolds.h"

namespace Tamsel::CameraBind {

// Adds the bindings to every new script state (an extension of the script host's
// registrations). Programs that link this library whole have it added at start-up.
void Register();

// The bindings themselves, in one state.
void BindRoomCamera(lua_State* L, ScriptHolds& holds);

// The set-up lookups every room camera rig offers: curCM, GetCM, GetCM_Chair, GetCM_ChairGroup.
template <class Rig>
Script::ClassBuilder<Rig>& SetUpLookups(Script::ClassBuilder<Rig>& builder) {
    return builder.Getter("curCM", [](Rig& m) { return m.curCM(); })
        .Method("GetCM", [](Rig& m, int type) { return m.GetCM(type); })
        .Method("GetCM_Chair", [](Rig& m, int chairId) { return m.GetCM_Chair(chairId); })
        .Method("GetCM_ChairGroup", [](Rig& m, std::vector<int> chairIds) { return m.GetCM_ChairGroup(chairIds); });
}

}  // namespace Tamsel::CameraBind
