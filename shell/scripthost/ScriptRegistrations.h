// What the script host registers in a fresh script state before the assembly's Init runs, in
// this order: (1) the JSON mapper's support for making and filling script objects, (2) the
// script component adaptor (Engine.ScriptBehaviour, Tamsel.Class) and the script routine
// adaptor, (3) the value types Vector3, Vector2, Quaternion, (4) the callback signatures,
// (5) the conversions to the module's callback types, (6) AddComponent and GetComponent for
// script classes; then the host API and the bindings that later parts of the module add.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <lua.hpp>

#include "core/events/EventListener.h"
#include "platform/script/ScriptDomain.h"
#include "platform/script/ScriptRef.h"
#include "shell/scripthost/ScriptHolds.h"

namespace Tamsel {

class ILRuntimeMgr;

class ScriptRegistrations {
public:
    static void RegisterAll(ScriptHolds& holds, Script::ScriptDomain& domain);

    // A later part of the module adds its bindings (localisation, requests, scenes, the
    // application manager ...). It runs in every new state after the host API; what it gives
    // the scripts that holds script callbacks is dropped through holds.releasers.
    using Extension = std::function<void(lua_State* L, ScriptHolds& holds)>;
    static void AddExtension(std::string name, Extension extension);

    // The callback signatures and conversions (steps 4 and 5), process-wide, registered once.
    static void RegisterSignatures();
    static void RegisterConversions();
};

// How the event centre takes a script listener of one signature, and broadcasts with it.
struct EventSignature {
    std::function<Common::EventListener(const Script::ScriptRef& fn)> listener;
    std::function<void(lua_State* L, int eventId, int firstArgument)> broadcast;
};
const EventSignature* FindEventSignature(std::string_view name);
// Adds (or replaces) how the event centre takes listeners of the named signature; see
// ScriptSignatures.h.
void AddEventSignature(const std::string& name, EventSignature signature);

// The holds of the state a binding runs in.
ScriptHolds& HoldsOf(lua_State* L);

// Internal: the binding groups.
namespace Bindings {
void RegisterJsonMapper(lua_State* L);
void RegisterScriptClasses(lua_State* L);
void RegisterEngine(lua_State* L);
void RegisterTransform(lua_State* L);
void RegisterHostApi(lua_State* L);
void RegisterSerialiser(lua_State* L);
void RegisterNet(lua_State* L);
void RegisterAnimation(lua_State* L);
}  // namespace Bindings

}  // namespace Tamsel
