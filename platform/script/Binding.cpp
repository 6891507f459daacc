/*
 * Runs the Lua side of the class bindings: one shared metatable serves the object userdata, and a
 * metatable per class serves its class table. An object is pushed as a Box pairing its shared
 * pointer with a ClassInfo; a later member access reads that ClassInfo and walks its base links to
 * find a getter, setter or method. Class tables reach their ClassInfo through a light userdata in
 * their metatable. Closures and metatables hold plain pointers to class data, so that data must
 * outlive the Lua states using it.
 */
#include "platform/script/Binding.h"

#include <cstdlib>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace Tamsel::Script {
namespace {

constexpr const char* kObjectMeta = "tamsel.object";

struct Box {
    std::shared_ptr<void> object;
    const ClassInfo* cls;
};

std::unordered_map<std::type_index, ClassInfo*>& DynamicClasses() {
    static std::unordered_map<std::type_index, ClassInfo*> classes;
    return classes;
}

Box* TestBox(lua_State* L, int index) { return static_cast<Box*>(luaL_testudata(L, index, kObjectMeta)); }

int CallMember(lua_State* L) {
    const auto* member = static_cast<const ClassInfo::Member*>(lua_touserdata(L, lua_upvalueindex(1)));
    return (*member)(L);
}

// The closure carries only the member's address. This works because std::map nodes stay put, and
// registering the same name again assigns into the existing node.
void PushMember(lua_State* L, const ClassInfo::Member& member) {
    lua_pushlightuserdata(L, const_cast<ClassInfo::Member*>(&member));
    lua_pushcclosure(L, CallMember, 1);
}

std::string_view KeyAt(lua_State* L, int index) {
    // The type check comes first because lua_tolstring would turn a number key into a string in
    // place. Non-string keys give an empty view, which skips the member search.
    if (lua_type(L, index) != LUA_TSTRING) return {};
    size_t n = 0;
    const char* key = lua_tolstring(L, index, &n);
    return {key, n};
}

int ObjectIndex(lua_State* L) {
    const Box* box = TestBox(L, 1);
    const std::string_view key = KeyAt(L, 2);
    for (const ClassInfo* c = box ? box->cls : nullptr; c && !key.empty(); c = c->base) {
        // Getters go before methods within a class, and the derived class before its base, so a
        // derived method hides a base getter of the same name.
        if (auto it = c->getters.find(key); it != c->getters.end()) return it->second(L);
        if (auto it = c->methods.find(key); it != c->methods.end()) {
            PushMember(L, it->second);
            return 1;
        }
    }
    // A second walk, so a member found on a base beats a fallback on the derived class.
    for (const ClassInfo* c = box ? box->cls : nullptr; c; c = c->base) {
        if (c->indexFallback) return c->indexFallback(L);
    }
    lua_pushnil(L);
    return 1;
}

int ObjectNewIndex(lua_State* L) {
    const Box* box = TestBox(L, 1);
    const std::string key(KeyAt(L, 2));
    for (const ClassInfo* c = box ? box->cls : nullptr; c && !key.empty(); c = c->base) {
        if (auto it = c->setters.find(key); it != c->setters.end()) {
            // Drops the key, turning (object, key, value) into (object, value), because bound
            // setters read their arguments from index 2.
            lua_remove(L, 2);
            return it->second(L);
        }
    }
    for (const ClassInfo* c = box ? box->cls : nullptr; c; c = c->base) {
        if (c->newIndexFallback) return c->newIndexFallback(L);
    }
    return luaL_error(L, "%s has no writable member '%s'", box ? box->cls->shortName.c_str() : "object", key.c_str());
}

int ObjectGc(lua_State* L) {
    // Lua frees the block but runs no C++ destructor; without this call the shared reference would
    // never be released.
    if (Box* box = TestBox(L, 1)) box->~Box();
    return 0;
}

int ObjectEq(lua_State* L) {
    const Box* a = TestBox(L, 1);
    const Box* b = TestBox(L, 2);
    lua_pushboolean(L, a && b && a->object.get() == b->object.get());
    return 1;
}

int ObjectToString(lua_State* L) {
    const Box* box = TestBox(L, 1);
    for (const ClassInfo* c = box ? box->cls : nullptr; c; c = c->base) {
        if (auto it = c->methods.find(std::string_view("ToString")); it != c->methods.end()) {
            lua_settop(L, 1);
            return it->second(L);
        }
    }
    lua_pushstring(L, box ? box->cls->fullName.c_str() : "object");
    return 1;
}

const ClassInfo* StaticClass(lua_State* L) {
    if (!lua_getmetatable(L, 1)) return nullptr;
    lua_getfield(L, -1, "__native");
    const auto* cls = static_cast<const ClassInfo*>(lua_touserdata(L, -1));
    lua_pop(L, 2);
    return cls;
}

int StaticIndex(lua_State* L) {
    const ClassInfo* cls = StaticClass(L);
    const std::string_view key = KeyAt(L, 2);
    for (const ClassInfo* c = cls; c && !key.empty(); c = c->base) {
        if (auto it = c->staticGetters.find(key); it != c->staticGetters.end()) {
            // A static getter reads its arguments from index 1, so the table and key are cleared
            // away first.
            lua_settop(L, 0);
            return it->second(L);
        }
        if (auto it = c->staticMethods.find(key); it != c->staticMethods.end()) {
            PushMember(L, it->second);
            return 1;
        }
    }
    lua_pushnil(L);
    return 1;
}

int StaticNewIndex(lua_State* L) {
    const ClassInfo* cls = StaticClass(L);
    const std::string key(KeyAt(L, 2));
    if (cls) {
        if (auto it = cls->staticSetters.find(key); it != cls->staticSetters.end()) {
            // Rotating (table, key, value) by -2 gives (value, table, key); the cut to one leaves
            // the value at index 1, where a static setter reads its argument.
            lua_rotate(L, 1, -2);
            lua_settop(L, 1);
            return it->second(L);
        }
    }
    // Nested class tables under a class name are fine; other fields of a module class are not.
    if (lua_istable(L, 3)) {
        lua_rawset(L, 1);
        return 0;
    }
    return luaL_error(L, "%s has no writable static member '%s'", cls ? cls->fullName.c_str() : "class", key.c_str());
}

void PushObjectMeta(lua_State* L) {
    if (luaL_newmetatable(L, kObjectMeta)) {
        static const luaL_Reg kMeta[] = {{"__index", ObjectIndex}, {"__newindex", ObjectNewIndex}, {"__gc", ObjectGc},
                                         {"__eq", ObjectEq},       {"__tostring", ObjectToString}, {nullptr, nullptr}};
        luaL_setfuncs(L, kMeta, 0);
        lua_pushliteral(L, "tamsel object");
        lua_setfield(L, -2, "__metatable");
    }
}

}  // namespace

bool ClassInfo::IsA(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->base) {
        if (c == &other) return true;
    }
    return false;
}

namespace Detail {
void RegisterDynamicClass(const std::type_info& type, ClassInfo* info) {
    DynamicClasses()[std::type_index(type)] = info;
}
const ClassInfo* FindDynamicClass(const std::type_info& type) {
    auto it = DynamicClasses().find(std::type_index(type));
    return it == DynamicClasses().end() ? nullptr : it->second;
}
}  // namespace Detail

[[noreturn]] void RaiseArgError(lua_State* L, int index, const std::string& expected) {
    luaL_error(L, "bad argument #%d (%s expected, got %s)", index, expected.c_str(), luaL_typename(L, index));
    std::abort();  // not reached: luaL_error does not return
}

void PushObject(lua_State* L, std::shared_ptr<void> object, const ClassInfo& cls) {
    if (!object) {
        lua_pushnil(L);
        return;
    }
    if (cls.fullName.empty()) luaL_error(L, "a value of a type that is not bound cannot be passed to the scripts");
    void* memory = lua_newuserdatauv(L, sizeof(Box), 0);
    // The Box must be constructed before the metatable is attached, as from then on __gc will
    // destroy it.
    new (memory) Box{std::move(object), &cls};
    PushObjectMeta(L);
    lua_setmetatable(L, -2);
}

std::shared_ptr<void> ToObject(lua_State* L, int index, const ClassInfo& cls) {
    const Box* box = TestBox(L, index);
    if (!box) return nullptr;
    std::shared_ptr<void> object = box->object;
    // Each step converts the pointer along with the class, because a base may lie at another
    // address. For a class D with base B asked as B, the first round runs D's toBase and the
    // second matches.
    for (const ClassInfo* c = box->cls; c; c = c->base) {
        if (c == &cls) return object;
        if (!c->toBase) break;
        object = c->toBase(object);
    }
    return nullptr;
}

const ClassInfo* ObjectClass(lua_State* L, int index) {
    const Box* box = TestBox(L, index);
    return box ? box->cls : nullptr;
}

const ClassInfo* ClassOfTable(lua_State* L, int index) {
    if (!lua_istable(L, index) || !lua_getmetatable(L, index)) return nullptr;
    lua_pushliteral(L, "__native");
    lua_rawget(L, -2);
    const auto* cls = lua_islightuserdata(L, -1) ? static_cast<const ClassInfo*>(lua_touserdata(L, -1)) : nullptr;
    lua_pop(L, 2);
    return cls;
}

// Each round replaces the parent on the stack with its child, so one value remains. For
// "Tamsel.GameObjectProxy" the dot is at 6: the first round takes "Tamsel", the next starts at 7
// and finishes. A part holding a non-table value is overwritten with a new table.
void PushNamespace(lua_State* L, const std::string& path) {
    lua_pushglobaltable(L);
    size_t start = 0;
    while (start <= path.size()) {
        const size_t dot = path.find('.', start);
        const std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        lua_pushlstring(L, part.data(), part.size());
        // Raw access bypasses the metatables of class tables on the way, which would otherwise
        // answer the lookup.
        lua_rawget(L, -2);
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushlstring(L, part.data(), part.size());
            lua_pushvalue(L, -2);
            lua_rawset(L, -4);
        }
        lua_remove(L, -2);
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
}

void MakeBoundClassTable(lua_State* L, ClassInfo& info) {
    // An existing table is reused, so classes already nested under this name survive; they are
    // found directly, as __index runs only for keys the table lacks.
    PushNamespace(L, info.fullName);
    lua_createtable(L, 0, 4);
    lua_pushcfunction(L, StaticIndex);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, StaticNewIndex);
    lua_setfield(L, -2, "__newindex");
    lua_pushlightuserdata(L, &info);
    lua_setfield(L, -2, "__native");
    lua_pushstring(L, info.fullName.c_str());
    lua_setfield(L, -2, "__name");
    lua_setmetatable(L, -2);
    lua_pop(L, 1);
}

}  // namespace Tamsel::Script
