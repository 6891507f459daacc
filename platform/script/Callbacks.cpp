/*
 * Keeps one registry of callback signatures and of the conversions built on them, and gives Lua a
 * callable userdata that pairs a function with a signature. A signature is stored once per name,
 * so callers can compare signatures by address. A callback read from the stack is either a plain
 * function, which takes the signature its caller expects, or a delegate box, which brings its own.
 * RegisterCallbackTypes must run in a state before delegates are pushed there, because it creates
 * their metatable.
 */
#include "platform/script/Callbacks.h"

#include <deque>
#include <map>
#include <unordered_map>

namespace Tamsel::Script {
namespace {

constexpr const char* kDelegateMeta = "Delegate";

// Built in place inside Lua userdata. The signature pointer is borrowed from the registry, which
// removes no entries.
struct DelegateBox {
    const Signature* signature;
    ScriptRef fn;
};

struct Registry {
    // A deque's push_back leaves existing elements where they are; the pointers in byName,
    // conversions and delegate boxes depend on that.
    std::deque<Signature> signatures;  // stable addresses
    std::map<std::string, const Signature*, std::less<>> byName;
    struct Conversion {
        std::string targetName;
        const Signature* source;
    };
    std::unordered_map<std::type_index, Conversion> conversions;
};
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

int DelegateGc(lua_State* L) {
    // Lua frees the userdata's memory but runs no C++ destructor, so the one for fn has to be
    // called here.
    static_cast<DelegateBox*>(luaL_checkudata(L, 1, kDelegateMeta))->~DelegateBox();
    return 0;
}
int DelegateCall(lua_State* L) {
    auto* box = static_cast<DelegateBox*>(luaL_checkudata(L, 1, kDelegateMeta));
    if (!box->fn.Push()) return 0;
    // Puts the function in the delegate's slot, which leaves the stack ready to call: d, 7, 8, f
    // becomes f, 7, 8 with 3 - 1 = 2 arguments.
    lua_replace(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}
int DelegateToString(lua_State* L) {
    auto* box = static_cast<DelegateBox*>(luaL_checkudata(L, 1, kDelegateMeta));
    lua_pushfstring(L, "Delegate %s", box->signature->name.c_str());
    return 1;
}
// Tamsel.Delegate(signatureName, fn)
int NewDelegate(lua_State* L) {
    const std::string name = Lua<std::string>::Get(L, 1);
    const Signature* signature = FindSignature(name);
    if (!signature) return luaL_error(L, "no callback signature '%s' is registered", name.c_str());
    luaL_checktype(L, 2, LUA_TFUNCTION);
    PushDelegate(L, *signature, ScriptRef(L, 2));
    return 1;
}

}  // namespace

const Signature* FindSignature(std::string_view name) {
    auto& registry = TheRegistry();
    auto it = registry.byName.find(name);
    return it == registry.byName.end() ? nullptr : it->second;
}

std::vector<const Signature*> AllSignatures() {
    std::vector<const Signature*> all;
    for (const auto& s : TheRegistry().signatures) all.push_back(&s);
    return all;
}

namespace Detail {

const Signature& AddSignature(std::string name, int arity, bool isFunction) {
    auto& registry = TheRegistry();
    // The first registration of a name wins; a later arity or isFunction is ignored and the
    // existing address is returned.
    if (auto it = registry.byName.find(name); it != registry.byName.end()) return *it->second;
    registry.signatures.push_back(Signature{name, arity, isFunction});
    const Signature& added = registry.signatures.back();
    registry.byName.emplace(added.name, &added);
    return added;
}

const Signature* SourceSignatureFor(std::type_index target) {
    auto& conversions = TheRegistry().conversions;
    auto it = conversions.find(target);
    return it == conversions.end() ? nullptr : it->second.source;
}

void AddConversion(std::type_index target, std::string targetName, const Signature& source) {
    // Registering the same target again replaces its earlier conversion.
    TheRegistry().conversions[target] = Registry::Conversion{std::move(targetName), &source};
}

const std::string& ConversionTargetName(std::type_index target) {
    static const std::string kCallback = "the callback type";
    auto& conversions = TheRegistry().conversions;
    auto it = conversions.find(target);
    return it == conversions.end() ? kCallback : it->second.targetName;
}

bool ReadCallback(lua_State* L, int index, const Signature& expected, ScriptRef& fn, const Signature*& actual) {
    if (lua_isfunction(L, index)) {
        fn = ScriptRef(L, index);
        // Handing back the address of expected makes the identity test in MakeCallback succeed for
        // plain functions.
        actual = &expected;
        return true;
    }
    if (auto* box = static_cast<DelegateBox*>(luaL_testudata(L, index, kDelegateMeta))) {
        fn = box->fn;
        actual = box->signature;
        return true;
    }
    return false;
}

}  // namespace Detail

void PushDelegate(lua_State* L, const Signature& signature, const ScriptRef& fn) {
    // The box is constructed before it gets its metatable, so __gc cannot meet an unbuilt one.
    new (lua_newuserdatauv(L, sizeof(DelegateBox), 0)) DelegateBox{&signature, fn};
    luaL_setmetatable(L, kDelegateMeta);
}

void RegisterCallbackTypes(lua_State* L) {
    luaL_newmetatable(L, kDelegateMeta);
    static const luaL_Reg kMeta[] = {
        {"__gc", DelegateGc}, {"__call", DelegateCall}, {"__tostring", DelegateToString}, {nullptr, nullptr}};
    luaL_setfuncs(L, kMeta, 0);
    lua_pop(L, 1);
    PushNamespace(L, "Tamsel");
    lua_pushcfunction(L, NewDelegate);
    lua_setfield(L, -2, "Delegate");
    lua_pop(L, 1);
}

}  // namespace Tamsel::Script
