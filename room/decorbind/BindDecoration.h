// The music wall as the scripts see it: Tamsel.MusicWallCtrl, a component with SetMusicInfo
// (nil shows as an empty name) and SetPlayState.
#pragma once

#include <lua.hpp>

#include "shell/scripthost/ScriptHolds.h"

namespace Tamsel::DecorBind {

// Adds the bindings to every new script state (an extension of the script host's
// registrations). Programs that link this library whole have it added at start-up.
void Register();

// The bindings themselves, in one state.
void BindDecoration(lua_State* L, ScriptHolds& holds);

}  // namespace Tamsel::DecorBind
