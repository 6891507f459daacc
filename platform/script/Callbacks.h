// Script functions handed to module code as typed callbacks.
//
// A Lua function declares no types, so the module wraps it in a callback of a registered
// signature ("Action<Int32,Single>", "Func<UserBase,Boolean>"): the wrapper converts the
// arguments to Lua, calls the function within the instruction budget and checks the count and
// types of its results. A script can also make a typed callback itself,
//   local onSeat = Tamsel.Delegate("Action<Int32>", function(seat) ... end)
// which then only converts to the callback types whose source signature it has: handed to any
// other, the conversion is made but fails with an invalid-cast error when called.
//
// Conversions map a module callback type (a C++ std::function or Delegate type) to the script
// signature it is made from; a type without a registered conversion is made from the signature
// of its own shape.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "platform/delegate/Delegate.h"
#include "platform/script/Binding.h"
#include "platform/script/ScriptError.h"

namespace Tamsel::Script {

struct Signature {
    std::string name;
    int arity = 0;
    bool isFunction = false;
};

// The registered signature of this name, or null.
const Signature* FindSignature(std::string_view name);
// Every registered signature, in registration order.
std::vector<const Signature*> AllSignatures();

namespace Detail {
const Signature& AddSignature(std::string name, int arity, bool isFunction);
const Signature* SourceSignatureFor(std::type_index target);
void AddConversion(std::type_index target, std::string targetName, const Signature& source);
const std::string& ConversionTargetName(std::type_index target);

template <class... A>
std::string TypeList() {
    std::string out;
    ((out += (out.empty() ? "" : ",") + ScriptTypeName<std::remove_cvref_t<A>>()), ...);
    return out;
}
}  // namespace Detail

template <class F>
struct SignatureName;
template <class... A>
struct SignatureName<void(A...)> {
    static std::string Get() {
        return sizeof...(A) == 0 ? std::string("Action") : "Action<" + Detail::TypeList<A...>() + ">";
    }
};
template <class R, class... A>
requires(!std::is_void_v<R>) struct SignatureName<R(A...)> {
    static std::string Get() { return "Func<" + Detail::TypeList<A..., R>() + ">"; }
};

// The signature of a function type (void(int), bool(std::shared_ptr<UserBase>)), registered
// on first use.
namespace Detail {
template <class R, class... A>
const Signature& NaturalSignature(R (*)(A...)) {
    static const Signature& signature =
        AddSignature(SignatureName<R(A...)>::Get(), static_cast<int>(sizeof...(A)), !std::is_void_v<R>);
    return signature;
}
}  // namespace Detail
template <class F>
const Signature& SignatureOf() {
    return Detail::NaturalSignature(static_cast<F*>(nullptr));
}

// Registers a conversion: values of module callback type Target are made from script callbacks
// of `Source` signature (a function type such as bool(std::shared_ptr<UserBase>)).
template <class Target, class Source>
void RegisterConversion(const std::string& targetName) {
    Detail::AddConversion(std::type_index(typeid(Target)), targetName, SignatureOf<Source>());
}

// Pushes a typed script callback userdata (Tamsel.Delegate) for a function.
void PushDelegate(lua_State* L, const Signature& signature, const ScriptRef& fn);
// Registers Tamsel.Delegate(signatureName, fn) and the callback userdata in a state.
void RegisterCallbackTypes(lua_State* L);

namespace Detail {

// The function and signature of a callback value at `index`: a plain function takes the
// expected signature, a Tamsel.Delegate its own. False when the value is neither.
bool ReadCallback(lua_State* L, int index, const Signature& expected, ScriptRef& fn, const Signature*& actual);

template <class R>
R TakeResult(lua_State* L, int base, const std::string& signature) {
    const int count = lua_gettop(L) - base;
    using D = std::remove_cvref_t<R>;
    if (count != 1 || !Lua<D>::Is(L, -1)) {
        const std::string got = count == 1 ? luaL_typename(L, -1) : std::to_string(count) + " values";
        lua_settop(L, base);
        throw InvalidCastError("callback " + signature + " returned " + got + ", expected " + ScriptTypeName<D>());
    }
    D result = Lua<D>::Get(L, -1);
    lua_settop(L, base);
    return result;
}

}  // namespace Detail

// Calls a script function as a callback of the named signature. An action whose state is
// closed does nothing; a function throws. Script errors throw ScriptError with the traceback.
template <class R, class... A>
R CallScript(const ScriptRef& fn, const std::string& signature, const A&... args) {
    auto domain = fn.domain();
    if (!domain) {
        if constexpr (std::is_void_v<R>) {
            return;
        } else {
            throw ScriptError("callback " + signature + ": its script state is closed");
        }
    }
    lua_State* L = domain->state();
    const int base = lua_gettop(L);
    fn.Push();
    (Lua<std::remove_cvref_t<A>>::Push(L, args), ...);
    std::string error;
    if (!domain->Call(static_cast<int>(sizeof...(A)), std::is_void_v<R> ? 0 : LUA_MULTRET, error))
        throw ScriptError(error);
    if constexpr (!std::is_void_v<R>) return Detail::TakeResult<R>(L, base, signature);
}

namespace Detail {

template <class Target, class R, class... A>
Target MakeCallback(lua_State* L, int index) {
    const Signature* source = SourceSignatureFor(std::type_index(typeid(Target)));
    const Signature& expected = source ? *source : SignatureOf<R(A...)>();
    ScriptRef fn;
    const Signature* actual = nullptr;
    if (lua_isnoneornil(L, index)) return Target();
    if (!ReadCallback(L, index, expected, fn, actual)) RaiseArgError(L, index, "a function (" + expected.name + ")");
    const void* identity = fn.identity();
    if (actual != &expected) {
        std::string message = "Unable to cast a callback of " + actual->name + " to " +
                              ConversionTargetName(typeid(Target)) + " (made from " + expected.name + ")";
        auto fail = [message](A...) -> R { throw InvalidCastError(message); };
        if constexpr (std::is_constructible_v<Target, decltype(fail), const void*, std::string>) {
            return Target(fail, identity, "script callback");
        } else {
            return Target(fail);
        }
    }
    auto call = [fn, name = expected.name](A... a) -> R { return CallScript<R>(fn, name, a...); };
    if constexpr (std::is_constructible_v<Target, decltype(call), const void*, std::string>) {
        // A Delegate: its target is the script function, so the same function compares equal.
        return Target(call, identity, "script callback");
    } else {
        return Target(call);
    }
}

}  // namespace Detail

template <class R, class... A>
struct Lua<std::function<R(A...)>> {
    using Target = std::function<R(A...)>;
    static Target Get(lua_State* L, int i) { return Detail::MakeCallback<Target, R, std::remove_cvref_t<A>...>(L, i); }
    static bool Is(lua_State* L, int i) {
        return lua_isnil(L, i) || lua_isfunction(L, i) || luaL_testudata(L, i, "Delegate");
    }
    static void Push(lua_State* L, const Target& fn) {
        // A module callback handed to the scripts is callable as a plain function.
        if (!fn) {
            lua_pushnil(L);
            return;
        }
        auto* holder = new (lua_newuserdatauv(L, sizeof(Target), 0)) Target(fn);
        (void)holder;
        lua_createtable(L, 0, 2);
        lua_pushcfunction(L, [](lua_State* S) -> int {
            static_cast<Target*>(lua_touserdata(S, 1))->~Target();
            return 0;
        });
        lua_setfield(L, -2, "__gc");
        lua_pushcfunction(L, [](lua_State* S) -> int {
            auto& target = *static_cast<Target*>(lua_touserdata(S, 1));
            return Detail::Call(S, 2, std::function<R(A...)>(target));
        });
        lua_setfield(L, -2, "__call");
        lua_setmetatable(L, -2);
    }
};
template <class... A>
struct Lua<Common::Delegate<A...>> {
    using Target = Common::Delegate<A...>;
    static Target Get(lua_State* L, int i) {
        return Detail::MakeCallback<Target, void, std::remove_cvref_t<A>...>(L, i);
    }
    static bool Is(lua_State* L, int i) {
        return lua_isnil(L, i) || lua_isfunction(L, i) || luaL_testudata(L, i, "Delegate");
    }
    static void Push(lua_State* L, const Target& fn) {
        Lua<std::function<void(A...)>>::Push(L, fn ? std::function<void(A...)>([fn](A... a) { fn(a...); }) : nullptr);
    }
};

}  // namespace Tamsel::Script
