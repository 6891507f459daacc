/*
 * Keeps C++ values inside a Lua state and fills tables of constants. A value sits in a userdata
 * under a string key of one registry table, so it can be found again from the state alone.
 * PerState in the header looks first, and stores a value and adds its releaser on a miss.
 */
#include "shell/scriptapi/ScriptApiSupport.h"

#include "shell/scripthost/ScriptRegistrations.h"

namespace Tamsel::ScriptApi {
namespace {

constexpr const char* kPerStateTable = "tamsel.scriptapi.perstate";
constexpr const char* kHolderMeta = "tamsel.scriptapi.holder";

struct Holder {
    std::shared_ptr<void> value;
};

void PushPerStateTable(lua_State* L) {
    // The table is left on the stack for the caller to pop. When it is made here, the extra copy
    // is needed because lua_setfield pops the value it stores.
    if (lua_getfield(L, LUA_REGISTRYINDEX, kPerStateTable) != LUA_TTABLE) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_setfield(L, LUA_REGISTRYINDEX, kPerStateTable);
    }
}

}  // namespace

namespace Detail {

std::shared_ptr<void> FindPerState(lua_State* L, const std::string& key) {
    PushPerStateTable(L);
    lua_getfield(L, -1, key.c_str());
    auto* holder = static_cast<Holder*>(luaL_testudata(L, -1, kHolderMeta));
    std::shared_ptr<void> value = holder ? holder->value : nullptr;
    lua_pop(L, 2);
    return value;
}

void StorePerState(lua_State* L, const std::string& key, std::shared_ptr<void> value) {
    PushPerStateTable(L);
    // The holder is constructed before it gets its metatable, so __gc can't run on raw memory.
    new (lua_newuserdatauv(L, sizeof(Holder), 0)) Holder{std::move(value)};
    if (luaL_newmetatable(L, kHolderMeta)) {
        lua_pushcfunction(L, [](lua_State* S) -> int {
            static_cast<Holder*>(lua_touserdata(S, 1))->~Holder();
            return 0;
        });
        lua_setfield(L, -2, "__gc");
        // With __metatable set, a script's getmetatable gives this string and setmetatable fails,
        // so the __gc that frees the value stays in place.
        lua_pushliteral(L, "tamsel bookkeeping");
        lua_setfield(L, -2, "__metatable");
    }
    lua_setmetatable(L, -2);
    lua_setfield(L, -2, key.c_str());
    lua_pop(L, 1);
}

void AddReleaser(lua_State* L, std::function<void()> release) { HoldsOf(L).releasers.push_back(std::move(release)); }

}  // namespace Detail

void SetEnumTable(lua_State* L, const std::string& path, std::initializer_list<std::pair<const char*, int>> members) {
    Script::PushNamespace(L, path);
    for (const auto& [name, value] : members) {
        lua_pushstring(L, name);
        lua_pushinteger(L, value);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

void SetConstants(lua_State* L, const std::string& path,
                  std::initializer_list<std::pair<const char*, const char*>> constants) {
    Script::PushNamespace(L, path);
    for (const auto& [name, value] : constants) {
        lua_pushstring(L, name);
        lua_pushstring(L, value);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

}  // namespace Tamsel::ScriptApi
