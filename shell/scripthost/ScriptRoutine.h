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
#include "platform/script/Binding.h"

namespace Tamsel {

// The routine for the script value at `index`; raises a Lua error for a value that is none.
Engine::Routine MakeScriptRoutine(lua_State* L, int index);
// The same outside a call from the scripts (a callback's result): a value that is no routine
// throws ScriptError instead of raising.
Engine::Routine MakeScriptRoutineProtected(lua_State* L, int index);
// Registers the wait constructors, the routine handle and the enumerator adaptor.
void RegisterRoutineAdaptor(lua_State* L);
// Other bindings teach routines to wait for their own objects (load handles ...).
using YieldReader = std::function<std::optional<Engine::WaitCondition>(lua_State* L, int index)>;
void AddYieldReader(YieldReader reader);

}  // namespace Tamsel

namespace Tamsel::Script {

// A routine a script function returns (a function, a coroutine or an enumerator object, as
// DoCoroutine takes): callbacks of the shape "Func<IEnumerator>" give the module an engine
// routine. An engine routine cannot be handed to the scripts.
template <>
struct Lua<Engine::Routine> {
    static Engine::Routine Get(lua_State* L, int i) { return MakeScriptRoutineProtected(L, i); }
    static bool Is(lua_State* L, int i) {
        const int type = lua_type(L, i);
        return type == LUA_TFUNCTION || type == LUA_TTHREAD || type == LUA_TTABLE;
    }
    static void Push(lua_State* L, const Engine::Routine&) {
        luaL_error(L, "an engine routine cannot be handed to the scripts");
    }
};
template <>
struct TypeNameOf<Engine::Routine> {
    static std::string Get() { return "IEnumerator"; }
};

}  // namespace Tamsel::Script
