// Small helpers of the binding groups.
#pragma once

#include <memory>

#include <lua.hpp>

#include "platform/engine/GameObject.h"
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

}  // namespace Tamsel::Bindings
