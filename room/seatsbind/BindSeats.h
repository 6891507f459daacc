// The reference room's seats as the scripts see them:
//
//   local seats = Tamsel.HotScripts.AudioRoom_Bak.AudioRoomScene3dMgr_bak.Instance()
//   local button = seats:GetChairBtn(3)
//   button.State = ChairBtn_bak.ChairState.Occupying
//
// Tamsel.HotScripts.AudioRoom_Bak.AudioRoomScene3dMgr_bak (Instance, the seat and button
// lookups, sceneId, chairBtns, btnRoot), ChairBtn_bak (a component: chairInfo, State, Refresh,
// RefreshState, RefreshTip, KeepColliderSizeWithCamera, OnClick) and the numbers of ChairBtn_bak.ChairState.
#pragma once

#include <lua.hpp>

#include "shell/scripthost/ScriptHolds.h"

namespace Tamsel::SeatsBind {

// Adds the bindings to every new script state (an extension of the script host's
// registrations). Programs that link this library whole have it added at start-up.
void Register();

// The bindings themselves, in one state.
void BindSeats(lua_State* L, ScriptHolds& holds);

}  // namespace Tamsel::SeatsBind
