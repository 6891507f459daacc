#include "shell/scripthost/ScriptComponent.h"

#include "platform/script/Callbacks.h"

namespace Tamsel {
namespace {

// The method of that name the object's class declares (through its bases), or none. Looked up
// inside a protected call, since a class's __index may be script code.
Script::ScriptRef LookUp(lua_State* L, int objectIndex, const char* name) {
    auto* domain = Script::ScriptDomain::From(L);
    const int object = lua_absindex(L, objectIndex);
    lua_pushcfunction(L, [](lua_State* S) -> int {
        lua_gettable(S, 1);
        if (!lua_isfunction(S, -1)) lua_pushnil(S);
        return 1;
    });
    lua_pushvalue(L, object);
    lua_pushstring(L, name);
    std::string error;
    if (!domain->Call(2, 1, error)) return {};
    Script::ScriptRef found(L, -1);
    lua_pop(L, 1);
    return found;
}

}  // namespace

void ScriptComponent::Attach(lua_State* L, int objectIndex) {
    const int object = lua_absindex(L, objectIndex);
    instance_ = Script::ScriptObject{Script::ScriptRef(L, object)};
    if (lua_getmetatable(L, object)) {
        classIdentity_ = lua_topointer(L, -1);
        lua_pushliteral(L, "__name");
        lua_rawget(L, -2);
        className_ = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "ScriptObject";
        lua_pop(L, 2);
    }
    Script::PushShared(L, std::static_pointer_cast<ScriptComponent>(shared_from_this()));
    lua_setfield(L, object, "__component");
    awake_ = LookUp(L, object, "Awake");
    start_ = LookUp(L, object, "Start");
    update_ = LookUp(L, object, "Update");
    toString_ = LookUp(L, object, "ToString");
    if (engineAwoken_ && !scriptAwoken_) {
        scriptAwoken_ = true;
        CallScript(awake_, "Awake");
    }
}

void ScriptComponent::Detach() {
    instance_ = {};
    awake_.Reset();
    start_.Reset();
    update_.Reset();
    toString_.Reset();
}

void ScriptComponent::Awake() {
    engineAwoken_ = true;
    if (!instance_ || scriptAwoken_) return;  // before the script object is attached: nothing
    scriptAwoken_ = true;
    CallScript(awake_, "Awake");
}

void ScriptComponent::Start() { CallScript(start_, "Start"); }

void ScriptComponent::Update() { CallScript(update_, "Update"); }

void ScriptComponent::CallScript(const Script::ScriptRef& method, const char* name) const {
    if (!instance_ || !method) return;
    // Errors reach the engine's exception boundary, which logs them with the traceback.
    Script::CallScript<void>(method, className_ + "." + name, instance_);
}

std::string ScriptComponent::ToString() const {
    if (instance_ && toString_) {
        try {
            return Script::CallScript<std::string>(toString_, className_ + ".ToString", instance_);
        } catch (const std::exception&) {
            // A failing text method leaves the class name.
        }
    }
    return className_.empty() ? "ScriptComponent" : className_;
}

}  // namespace Tamsel
