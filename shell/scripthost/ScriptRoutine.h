// Script routines as engine routines. A script hands ILRuntimeMgr.Instance:DoCoroutine a
// function, a coroutine, or an enumerator object (MoveNext, Current, optional Dispose); it
// becomes a Lua coroutine that the engine's routine runner resumes one step per frame or per
// completed wait. What a step yields is its wait: nothing (the next frame), WaitForSeconds(s),
// WaitForSecondsRealtime(s), WaitForEndOfFrame(), WaitUntil(fn), WaitWhile(fn), or a load
// handle (until it completes). Each step runs within the instruction budget; an error ends the
// routine with a log line carrying the traceback.
#pragma once

#include <functional>
#include <optional>

#include <lua.hpp>

#include "platform/engine/Routine.h"

namespace Tamsel {

// The routine for the script value at `index`; raises a Lua error for a value that is none.
Engine::Routine MakeScriptRoutine(lua_State* L, int index);
// Registers the wait constructors, the routine handle and the enumerator adaptor.
void RegisterRoutineAdaptor(lua_State* L);
// Other bindings teach routines to wait for their own objects (load handles ...).
using YieldReader = std::function<std::optional<Engine::WaitCondition>(lua_State* L, int index)>;
void AddYieldReader(YieldReader reader);

}  // namespace Tamsel
