// The extensions of ScriptApi::Register, one per area (internal).
#pragma once

#include <lua.hpp>

#include "shell/scripthost/ScriptHolds.h"

namespace Tamsel::ScriptApi {

// These all share one signature, the one AddExtension is given in Register: the state to bind into
// and that state's holds, where callbacks to be released later are recorded.
void BindI18N(lua_State* L, ScriptHolds& holds);
void BindChannelConfig(lua_State* L, ScriptHolds& holds);
void BindAppManager(lua_State* L, ScriptHolds& holds);
void BindConfigTables(lua_State* L, ScriptHolds& holds);
void BindSqliteStore(lua_State* L, ScriptHolds& holds);
void BindUiComponents(lua_State* L, ScriptHolds& holds);
void BindTamselCallInfo(lua_State* L, ScriptHolds& holds);
void BindMediaTypes(lua_State* L, ScriptHolds& holds);

}  // namespace Tamsel::ScriptApi
