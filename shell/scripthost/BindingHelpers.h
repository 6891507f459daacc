// Small helpers of the binding groups.
#pragma once

#include <initializer_list>
#include <memory>
#include <utility>

#include <lua.hpp>

#include "platform/engine/GameObject.h"
#include "platform/script/Binding.h"
#include "platform/script/Callbacks.h"

namespace Tamsel::Bindings {

// The scene object at index 1, alive; a null-reference error otherwise.
inline std::shared_ptr<Engine::GameObject> SceneObject(lua_State* L, const char* operation) {
    auto typed =
        std::static_pointer_cast<Engine::GameObject>(Script::ToObject(L, 1, Script::ClassOf<Engine::GameObject>()));
    if (!Engine::IsAlive(typed)) {
        luaL_error(L, "NullReferenceException: %s on a scene object that is none or destroyed", operation);
    }
    return typed;
}

// Adds the AddComponent and GetComponent operations of a module component type.
template <class T>
Script::ClassBuilder<T>& AsComponent(Script::ClassBuilder<T>& builder) {
    return builder
        .Operation("AddComponent",
                   [](lua_State* L) {
                       Script::PushShared(L, SceneObject(L, "AddComponent")->template AddComponent<T>());
                       return 1;
                   })
        .Operation("GetComponent", [](lua_State* L) {
            Script::PushShared(L, SceneObject(L, "GetComponent")->template GetComponent<T>());
            return 1;
        });
}

// A table of named numbers at a dotted path (an enumeration as the scripts see it).
inline void NumberTable(lua_State* L, const char* path, std::initializer_list<std::pair<const char*, int>> entries) {
    Script::PushNamespace(L, path);
    for (const auto& [name, value] : entries) {
        lua_pushinteger(L, value);
        lua_setfield(L, -2, name);
    }
    lua_pop(L, 1);
}

}  // namespace Tamsel::Bindings
