// Step 2 (the script component adaptor) and step 6 (AddComponent and GetComponent for script
// classes), with the scene-object bindings they live on.
#include <lua.hpp>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/script/Callbacks.h"
#include "shell/scripthost/BindingHelpers.h"
#include "shell/scripthost/GameObjectProxy.h"
#include "shell/scripthost/ILRuntimeMgr.h"
#include "shell/scripthost/ScriptComponent.h"
#include "shell/scripthost/ScriptRegistrations.h"

namespace Tamsel {
namespace {

using Bindings::AsComponent;
using Bindings::SceneObject;
using Script::ClassBuilder;
using Script::Lua;
using GameObjectPtr = std::shared_ptr<Engine::GameObject>;

// The script classes' base and the class helper.
constexpr const char* kPrelude = R"lua(
Engine = Engine or {}
Engine.ScriptBehaviour = Engine.ScriptBehaviour or {__name = "Engine.ScriptBehaviour"}
Tamsel = Tamsel or {}
local rawget, rawset, setmetatable = rawget, rawset, setmetatable
local function namespace(path)
    local t = _G
    for part in string.gmatch(path, "[^%.]+") do
        local next = rawget(t, part)
        if next == nil then next = {} rawset(t, part, next) end
        t = next
    end
    return t
end
-- Tamsel.Class("Tamsel.HotScripts.Spinner", Engine.ScriptBehaviour): the class table at its
-- full name; instances look methods up in it, then in the base.
function Tamsel.Class(fullName, base)
    local class = namespace(fullName)
    class.__index = class
    class.__name = fullName
    class.__base = base
    if base ~= nil then setmetatable(class, {__index = base}) end
    return class
end
-- A new instance; its ctor (when the class has one) gets the arguments.
function Tamsel.New(class, ...)
    local object = setmetatable({}, class)
    if object.ctor then object:ctor(...) end
    return object
end
)lua";

// Climbs the __base links and compares table addresses, so a class that merely has the same __name
// does not count. With Spinner derived from Engine.ScriptBehaviour, step 0 sees Spinner and step 1
// matches. The base itself passes too. The stack is left as it was found.
bool IsScriptComponentClass(lua_State* L, int index) {
    // Made absolute first, because the pushes below would shift what a negative index refers to.
    index = lua_absindex(L, index);
    lua_getglobal(L, "Engine");
    const bool haveEngine = lua_istable(L, -1);
    if (haveEngine) lua_getfield(L, -1, "ScriptBehaviour");
    // If Engine or its ScriptBehaviour is missing, base is null. A table's address is not, so the
    // walk then ends in false.
    const void* base = haveEngine ? lua_topointer(L, -1) : nullptr;
    lua_pop(L, haveEngine ? 2 : 1);
    lua_pushvalue(L, index);
    // The cap ends the walk when __base links form a loop, which scripts can build. Steps 0 to 63
    // are looked at.
    for (int depth = 0; depth < 64 && lua_istable(L, -1); ++depth) {
        if (lua_topointer(L, -1) == base) {
            lua_pop(L, 1);
            return true;
        }
        // The raw read sees the class's own __base, where a plain lookup would go on through its
        // metatable. lua_remove then drops the class, so its base takes over the same stack slot.
        lua_pushliteral(L, "__base");
        lua_rawget(L, -2);
        lua_remove(L, -2);
    }
    lua_pop(L, 1);
    return false;
}

// Slot 1 holds the scene object, slot 2 the class. A native class is handled by its own
// AddComponent operation, run on this same stack. A script class gets a new table as its instance
// and a ScriptComponent to host it, and the caller receives the table.
int AddComponent(lua_State* L) {
    auto object = SceneObject(L, "AddComponent");
    if (const Script::ClassInfo* native = Script::ClassOfTable(L, 2)) {
        auto it = native->operations.find(std::string_view("AddComponent"));
        if (it == native->operations.end())
            return luaL_error(L, "%s is not a component type", native->fullName.c_str());
        return it->second(L);
    }
    luaL_checktype(L, 2, LUA_TTABLE);
    if (!IsScriptComponentClass(L, 2))
        return luaL_error(L, "AddComponent: the class does not derive from Engine.ScriptBehaviour");
    // The class becomes the instance's metatable below, and Lua marks an object for finalization
    // at that moment if __gc is present, so the test must come first. It is raw because Lua also
    // looks metamethods up raw.
    lua_pushliteral(L, "__gc");
    if (lua_rawget(L, 2) != LUA_TNIL) return luaL_error(L, "finalizers (__gc) are not available to scripts");
    lua_pop(L, 1);
    // The script object first, without its native counterpart; then the component.
    lua_settop(L, 2);
    // This lands in slot 3, the index that Attach and the final lua_settop rely on. Methods
    // resolve through the class's __index, and no ctor is called at this point.
    lua_newtable(L);
    lua_pushvalue(L, 2);
    lua_setmetatable(L, 3);
    auto component = object->AddComponent<ScriptComponent>();
    // Recorded before Attach, so the list already has the component if Attach raises an error.
    HoldsOf(L).components.push_back(component);
    // A component that is no longer alive is not attached, yet the script still gets its table
    // back.
    if (component->IsAlive()) component->Attach(L, 3);
    lua_settop(L, 3);
    return 1;
}

// Splits native from script classes as AddComponent does. Of several components of one script
// class the first is returned, and without a match the result is nil.
int GetComponent(lua_State* L) {
    auto object = SceneObject(L, "GetComponent");
    if (const Script::ClassInfo* native = Script::ClassOfTable(L, 2)) {
        auto it = native->operations.find(std::string_view("GetComponent"));
        if (it == native->operations.end())
            return luaL_error(L, "%s is not a component type", native->fullName.c_str());
        return it->second(L);
    }
    luaL_checktype(L, 2, LUA_TTABLE);
    // Identity is enough, because Tamsel.Class returns the table already stored at a full name:
    // defining a class again keeps its address, and components added earlier still match.
    const void* wanted = lua_topointer(L, 2);
    // Exactly this class, in the engine's order of components; a subclass does not match.
    for (const auto& component : object->GetComponents<ScriptComponent>()) {
        // A ScriptComponent without an instance is passed over, as there would be no script object
        // to return.
        if (component->scriptClass() == wanted && component->instance()) {
            Lua<Script::ScriptObject>::Push(L, component->instance());
            return 1;
        }
    }
    lua_pushnil(L);
    return 1;
}

}  // namespace

namespace Bindings {

// Must run inside a protected call, since both a load error and an error in the chunk are raised
// to the caller. Mode "t" refuses precompiled chunks. The prelude keeps Engine and Tamsel tables
// that already exist.
void RegisterScriptClasses(lua_State* L) {
    if (luaL_loadbufferx(L, kPrelude, std::char_traits<char>::length(kPrelude), "=prelude", "t") != LUA_OK)
        lua_error(L);
    lua_call(L, 0, 0);
}

void RegisterEngine(lua_State* L) {
    RegisterTransform(L);
    ClassBuilder<Engine::Object>(L, "Engine.Object")
        .Getter("name", [](Engine::Object& o) { return o.name(); })
        .Method("GetInstanceID", [](Engine::Object& o) { return o.GetInstanceID(); });
    ClassBuilder<Engine::GameObject>(L, "Engine.GameObject")
        .Base<Engine::Object>()
        .Static("New", [](std::string name) { return Engine::GameObject::Create(name.empty() ? "GameObject" : name); })
        .Static("Destroy",
                [](GameObjectPtr o) {
                    // Destroying an object that is no longer alive does nothing, so scripts may
                    // call this twice.
                    if (Engine::IsAlive(o)) Engine::Destroy(o);
                })
        .Setter("name", [](Engine::GameObject& o, std::string n) { o.set_name(std::move(n)); })
        .Getter("activeSelf", [](Engine::GameObject& o) { return o.activeSelf(); })
        .Getter("activeInHierarchy", [](Engine::GameObject& o) { return o.activeInHierarchy(); })
        .Method("SetActive", [](Engine::GameObject& o, bool active) { o.SetActive(active); })
        .Method("SetParent", [](Engine::GameObject& o, GameObjectPtr parent) { o.SetParent(parent); })
        .Method("Find", [](Engine::GameObject& o, std::string path) { return o.transform().Find(path); })
        .Getter("transform", [](Engine::GameObject& o) { return o.transform().shared(); })
        .Raw("AddComponent", AddComponent)
        .Raw("GetComponent", GetComponent);
    ClassBuilder<Engine::Component>(L, "Engine.Component")
        .Base<Engine::Object>()
        .Getter("gameObject", [](Engine::Component& c) { return c.gameObject(); })
        .Getter("transform",
                [](Engine::Component& c) {
                    // The component may have no scene object. The gameObject getter passes that on
                    // as it is, but transform has to reach through the object and throws instead
                    // of dereferencing null.
                    auto object = c.gameObject();
                    if (!object) throw std::runtime_error("NullReferenceException: the component has no scene object");
                    return object->transform().shared();
                })
        .Getter("enabled", [](Engine::Component& c) { return c.enabled(); })
        .Setter("enabled", [](Engine::Component& c, bool on) { c.set_enabled(on); });
    ClassBuilder<ScriptComponent> scriptComponent(L, "Tamsel.ScriptComponent");
    scriptComponent.Base<Engine::Component>()
        .Getter("instance", [](ScriptComponent& c) { return c.instance(); })
        .Method("ToString", &ScriptComponent::ToString);
    // This builder has a name because AsComponent needs it again after the fields are bound.
    // ScriptComponent is not passed there; script classes reach it through AddComponent.
    ClassBuilder<GameObjectProxy> proxy(L, "Tamsel.GameObjectProxy");
    proxy.Base<Engine::Component>()
        .Field("OnEnableAct", &GameObjectProxy::OnEnableAct)
        .Field("OnDisableAct", &GameObjectProxy::OnDisableAct)
        .Field("OnDestroyAct", &GameObjectProxy::OnDestroyAct);
    AsComponent<GameObjectProxy>(proxy);
    ClassBuilder<Engine::Time>(L, "Engine.Time")
        .StaticGetter("time", [] { return Engine::Time::time(); })
        .StaticGetter("deltaTime", [] { return Engine::Time::deltaTime(); })
        .StaticGetter("unscaledTime", [] { return Engine::Time::unscaledTime(); })
        .StaticGetter("realtimeSinceStartup", [] { return Engine::Time::realtimeSinceStartup(); })
        .StaticGetter("frameCount", [] { return Engine::Time::frameCount(); });
}

}  // namespace Bindings
}  // namespace Tamsel
