/*
 * Prepares a fresh Lua state for the scripts: RegisterAll stores a pointer to the caller's
 * ScriptHolds in the registry, then runs the binding groups in a fixed order, with the added
 * extensions last. Bindings get that pointer back through HoldsOf, so the ScriptHolds must outlive
 * its use by the state. Extensions are process-wide, and one added after RegisterAll reaches only
 * states registered later.
 */
#include "shell/scripthost/ScriptRegistrations.h"

#include <vector>

#include "platform/script/Callbacks.h"
#include "platform/script/ValueTypes.h"
#include "shell/scripthost/BindAvatarRig.h"
#include "shell/scripthost/ILRuntimeMgr.h"
#include "shell/scripthost/ScriptRoutine.h"

namespace Tamsel {
namespace {

std::vector<std::pair<std::string, ScriptRegistrations::Extension>>& Extensions() {
    static std::vector<std::pair<std::string, ScriptRegistrations::Extension>> extensions;
    return extensions;
}

}  // namespace

ScriptHolds& HoldsOf(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, "tamsel.holds");
    auto* holds = static_cast<ScriptHolds*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    if (!holds) luaL_error(L, "the script host is not registered in this state");
    return *holds;
}

void ScriptRegistrations::AddExtension(std::string name, Extension extension) {
    // A known name has its function replaced in place, so it keeps its position in the run order
    // and does not run twice.
    for (auto& [existing, fn] : Extensions()) {
        if (existing == name) {
            fn = std::move(extension);
            return;
        }
    }
    Extensions().emplace_back(std::move(name), std::move(extension));
}

void ScriptRegistrations::RegisterAll(ScriptHolds& holds, Script::ScriptDomain& domain) {
    lua_State* L = domain.state();
    // Stored before the protected call, since the extension loop needs HoldsOf, which raises a Lua
    // error when the entry is missing.
    lua_pushlightuserdata(L, &holds);
    lua_setfield(L, LUA_REGISTRYINDEX, "tamsel.holds");
    // Inside one protected call, so a failure of any step is an error of the load, not a panic.
    lua_pushcfunction(L, [](lua_State* S) -> int {
        Bindings::RegisterJsonMapper(S);     // 1
        Bindings::RegisterScriptClasses(S);  // 2: the component adaptor
        RegisterRoutineAdaptor(S);           //    and the routine adaptor
        Script::RegisterValueTypes(S);       // 3
        Script::RegisterCallbackTypes(S);    // 4
        ScriptRegistrations::RegisterSignatures();
        ScriptRegistrations::RegisterConversions();  // 5
        Bindings::RegisterEngine(S);                 // 6: AddComponent and GetComponent
        Bindings::RegisterHostApi(S);
        Bindings::RegisterSerialiser(S);
        Bindings::RegisterNet(S);
        Bindings::RegisterAvatarRig(S);
        Bindings::RegisterAnimation(S);
        for (const auto& [name, extension] : Extensions()) extension(S, HoldsOf(S));
        return 0;
    });
    std::string error;
    // The first failing step ends the call, so later groups stay unregistered; RegisterAll itself
    // still returns normally.
    if (!domain.Call(0, 0, error)) Engine::Console::LogError("ILRuntimeMgr: registrations failed: " + error);
}

}  // namespace Tamsel
