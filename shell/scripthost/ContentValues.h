// Content values that module code hands around by value and the scripts receive as objects:
// a loaded scene (Catalog::SceneInstance, the result of a scene load) travels as an
// Engine.SceneInstance object holding a copy.
#pragma once

#include <memory>

#include "platform/catalog/ContentTypes.h"
#include "platform/script/Binding.h"

namespace Tamsel::Script {

template <>
struct Lua<Catalog::SceneInstance> {
    static void Push(lua_State* L, const Catalog::SceneInstance& v) {
        PushShared(L, std::make_shared<Catalog::SceneInstance>(v));
    }
    // nil reads as an instance without a scene.
    static Catalog::SceneInstance Get(lua_State* L, int i) {
        if (lua_isnoneornil(L, i)) return {};
        auto object = ToObject(L, i, ClassOf<Catalog::SceneInstance>());
        if (!object) RaiseArgError(L, i, "SceneInstance");
        return *std::static_pointer_cast<Catalog::SceneInstance>(object);
    }
    static bool Is(lua_State* L, int i) {
        return lua_isnil(L, i) || ToObject(L, i, ClassOf<Catalog::SceneInstance>()) != nullptr;
    }
};

}  // namespace Tamsel::Script
