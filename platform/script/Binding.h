// The binding layer: how C++ values cross into a script state and back, and how a C++ class is
// exposed to the scripts, one line per member:
//
//   ClassBuilder<GameObjectProxy>(L, "Tamsel.GameObjectProxy")
//       .Base<Engine::Component>()
//       .Field("OnEnableAct", &GameObjectProxy::OnEnableAct)
//       .Method("ToString", &GameObjectProxy::ToString)
//       .Static("Find", &FindProxy);
//
// Objects of a bound class travel as userdata holding a shared pointer; scripts call their
// methods with ':' and read and write their properties with '.'. Static members live on the
// class table at the class's full name. An exception thrown by bound C++ code becomes a Lua
// error with its text; C++ frames unwind normally when a Lua error passes through them.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include <lua.hpp>

#include "platform/engine/Object.h"
#include "platform/engine/TypeName.h"
#include "platform/script/ScriptRef.h"

namespace Tamsel::Script {

// What the scripts know of one C++ class; one per class, shared by every state.
struct ClassInfo {
    using Member = std::function<int(lua_State*)>;
    using MemberMap = std::map<std::string, Member, std::less<>>;

    std::string fullName;   // "Tamsel.GameObjectProxy"
    std::string shortName;  // "GameObjectProxy"
    const ClassInfo* base = nullptr;
    std::shared_ptr<void> (*toBase)(const std::shared_ptr<void>&) = nullptr;
    bool isEngineObject = false;          // derives from the engine's object base: liveness is checked
    MemberMap methods, getters, setters;  // with the object at stack index 1
    MemberMap staticMethods, staticGetters, staticSetters;
    // Called for a key no member answers: (object, key) and (object, key, value).
    Member indexFallback, newIndexFallback;
    // Extra operations some subsystems attach to a class (adding it as a component...).
    std::map<std::string, std::function<int(lua_State*)>, std::less<>> operations;

    bool IsA(const ClassInfo& other) const;
};

namespace Detail {
template <class T>
ClassInfo& ClassSlot() {
    static ClassInfo info;
    return info;
}
void RegisterDynamicClass(const std::type_info& type, ClassInfo* info);
const ClassInfo* FindDynamicClass(const std::type_info& type);
}  // namespace Detail

template <class T>
ClassInfo& ClassOf() {
    return Detail::ClassSlot<std::remove_cv_t<T>>();
}
template <class T>
bool IsBound() {
    return !ClassOf<T>().fullName.empty();
}
// The bound class of a class table (the value at `index`), or null when it is not one.
const ClassInfo* ClassOfTable(lua_State* L, int index);

// --- objects of bound classes

// Pushes an object of `cls` (nil for an empty pointer).
void PushObject(lua_State* L, std::shared_ptr<void> object, const ClassInfo& cls);
// The object at `index` as `cls` (its class or a base of it); empty when it is not one.
std::shared_ptr<void> ToObject(lua_State* L, int index, const ClassInfo& cls);
// The class of the object at `index`, or null when it is not an object of a bound class.
const ClassInfo* ObjectClass(lua_State* L, int index);

template <class T>
void PushShared(lua_State* L, const std::shared_ptr<T>& object) {
    using U = std::remove_cv_t<T>;
    if (!object) {
        lua_pushnil(L);
        return;
    }
    if constexpr (std::is_polymorphic_v<U>) {
        // An object travels as its own class when that class is bound.
        const ClassInfo* dynamic = Detail::FindDynamicClass(typeid(*object));
        if (dynamic && dynamic != &ClassOf<U>()) {
            PushObject(L, std::shared_ptr<void>(object, dynamic_cast<void*>(const_cast<U*>(object.get()))), *dynamic);
            return;
        }
    }
    PushObject(L, std::static_pointer_cast<void>(std::const_pointer_cast<U>(object)), ClassOf<U>());
}

// --- conversions between C++ and Lua values

// Lua<T>::Push(L, value) and Lua<T>::Get(L, index) (raises a Lua error for a wrong value).
template <class T, class = void>
struct Lua;

[[noreturn]] void RaiseArgError(lua_State* L, int index, const std::string& expected);

template <>
struct Lua<bool> {
    static void Push(lua_State* L, bool v) { lua_pushboolean(L, v); }
    static bool Get(lua_State* L, int i) {
        if (!lua_isboolean(L, i)) RaiseArgError(L, i, "Boolean");
        return lua_toboolean(L, i) != 0;
    }
    static bool Is(lua_State* L, int i) { return lua_isboolean(L, i); }
};

template <class T>
struct Lua<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Push(lua_State* L, T v) { lua_pushinteger(L, static_cast<lua_Integer>(v)); }
    static T Get(lua_State* L, int i) {
        int exact = 0;
        const lua_Integer v = lua_type(L, i) == LUA_TNUMBER ? lua_tointegerx(L, i, &exact) : 0;
        if (!exact) RaiseArgError(L, i, "an integer");
        if constexpr (sizeof(T) < sizeof(lua_Integer) || std::is_unsigned_v<T>) {
            if (v < static_cast<lua_Integer>(std::numeric_limits<T>::min()) ||
                (static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max()) && v > 0)) {
                RaiseArgError(L, i, "an integer in range");
            }
        }
        return static_cast<T>(v);
    }
    static bool Is(lua_State* L, int i) {
        int exact = 0;
        return lua_type(L, i) == LUA_TNUMBER && (lua_tointegerx(L, i, &exact), exact);
    }
};

template <class T>
struct Lua<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Push(lua_State* L, T v) { lua_pushnumber(L, static_cast<lua_Number>(v)); }
    static T Get(lua_State* L, int i) {
        if (lua_type(L, i) != LUA_TNUMBER) RaiseArgError(L, i, "a number");
        return static_cast<T>(lua_tonumber(L, i));
    }
    static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TNUMBER; }
};

template <>
struct Lua<std::string> {
    static void Push(lua_State* L, const std::string& v) { lua_pushlstring(L, v.data(), v.size()); }
    // nil reads as the empty text.
    static std::string Get(lua_State* L, int i) {
        if (lua_isnoneornil(L, i)) return {};
        if (lua_type(L, i) != LUA_TSTRING) RaiseArgError(L, i, "a string");
        size_t n = 0;
        const char* s = lua_tolstring(L, i, &n);
        return std::string(s, n);
    }
    static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
};

template <class T>
struct Lua<std::shared_ptr<T>> {
    static void Push(lua_State* L, const std::shared_ptr<T>& v) { PushShared(L, v); }
    static std::shared_ptr<T> Get(lua_State* L, int i) {
        if (lua_isnoneornil(L, i)) return nullptr;
        auto object = ToObject(L, i, ClassOf<std::remove_cv_t<T>>());
        if (!object) RaiseArgError(L, i, ClassOf<std::remove_cv_t<T>>().shortName);
        return std::static_pointer_cast<T>(object);
    }
    static bool Is(lua_State* L, int i) {
        return lua_isnil(L, i) || ToObject(L, i, ClassOf<std::remove_cv_t<T>>()) != nullptr;
    }
};

// An enumeration travels as its integer value; any integer converts back.
template <class T>
struct Lua<T, std::enable_if_t<std::is_enum_v<T>>> {
    using U = std::underlying_type_t<T>;
    static void Push(lua_State* L, T v) { Lua<U>::Push(L, static_cast<U>(v)); }
    static T Get(lua_State* L, int i) { return static_cast<T>(Lua<U>::Get(L, i)); }
    static bool Is(lua_State* L, int i) { return Lua<U>::Is(L, i); }
};

// A value that may be none: none travels as nil, and nil reads as none.
template <class T>
struct Lua<std::optional<T>> {
    static void Push(lua_State* L, const std::optional<T>& v) {
        if (v) {
            Lua<T>::Push(L, *v);
        } else {
            lua_pushnil(L);
        }
    }
    static std::optional<T> Get(lua_State* L, int i) {
        if (lua_isnoneornil(L, i)) return std::nullopt;
        return Lua<T>::Get(L, i);
    }
    static bool Is(lua_State* L, int i) { return lua_isnoneornil(L, i) || Lua<T>::Is(L, i); }
};

// A script object (a Lua table, usually an instance of a script class) held from C++.
struct ScriptObject {
    ScriptRef ref;
    explicit operator bool() const { return static_cast<bool>(ref); }
    bool operator==(const ScriptObject& other) const { return ref == other.ref; }
};
template <>
struct Lua<ScriptObject> {
    static void Push(lua_State* L, const ScriptObject& v) {
        if (!v.ref.Push()) lua_pushnil(L);
    }
    static ScriptObject Get(lua_State* L, int i) {
        if (lua_isnoneornil(L, i)) return {};
        if (!lua_istable(L, i)) RaiseArgError(L, i, "a script object");
        return ScriptObject{ScriptRef(L, i)};
    }
    static bool Is(lua_State* L, int i) { return lua_isnil(L, i) || lua_istable(L, i); }
};

// Lists travel as Lua sequences (1-based), copied both ways.
template <class T>
struct Lua<std::vector<T>> {
    static void Push(lua_State* L, const std::vector<T>& v) {
        lua_createtable(L, static_cast<int>(v.size()), 0);
        for (size_t k = 0; k < v.size(); ++k) {
            Lua<T>::Push(L, v[k]);
            lua_rawseti(L, -2, static_cast<lua_Integer>(k + 1));
        }
    }
    static std::vector<T> Get(lua_State* L, int i) {
        std::vector<T> out;
        if (lua_isnoneornil(L, i)) return out;
        if (!lua_istable(L, i)) RaiseArgError(L, i, "a list");
        const lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, i));
        const int at = lua_absindex(L, i);
        for (lua_Integer k = 1; k <= n; ++k) {
            lua_rawgeti(L, at, k);
            out.push_back(Lua<T>::Get(L, -1));
            lua_pop(L, 1);
        }
        return out;
    }
    static bool Is(lua_State* L, int i) { return lua_isnil(L, i) || lua_istable(L, i); }
};

// Bytes travel as Lua strings.
template <>
struct Lua<std::vector<uint8_t>> {
    static void Push(lua_State* L, const std::vector<uint8_t>& v) {
        lua_pushlstring(L, reinterpret_cast<const char*>(v.data()), v.size());
    }
    static std::vector<uint8_t> Get(lua_State* L, int i) {
        if (lua_isnoneornil(L, i)) return {};
        if (lua_type(L, i) != LUA_TSTRING) RaiseArgError(L, i, "bytes (a string)");
        size_t n = 0;
        const auto* s = reinterpret_cast<const uint8_t*>(lua_tolstring(L, i, &n));
        return std::vector<uint8_t>(s, s + n);
    }
    static bool Is(lua_State* L, int i) { return lua_isnil(L, i) || lua_type(L, i) == LUA_TSTRING; }
};

// The name the scripts and log lines use for a type ("Int32", "Vector3", "UserBase").
template <class T, class = void>
struct TypeNameOf {
    static std::string Get() {
        if (IsBound<T>()) return ClassOf<T>().shortName;
        return Engine::SimpleTypeName<T>();
    }
};
template <class T>
std::string ScriptTypeName() {
    using D = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<D, bool>)
        return "Boolean";
    else if constexpr (std::is_same_v<D, int32_t>)
        return "Int32";
    else if constexpr (std::is_same_v<D, int64_t>)
        return "Int64";
    else if constexpr (std::is_same_v<D, float>)
        return "Single";
    else if constexpr (std::is_same_v<D, double>)
        return "Double";
    else if constexpr (std::is_same_v<D, std::string>)
        return "String";
    else if constexpr (std::is_same_v<D, ScriptObject>)
        return "ScriptObject";
    else
        return TypeNameOf<D>::Get();
}
template <class T>
struct TypeNameOf<std::shared_ptr<T>> {
    static std::string Get() { return ScriptTypeName<std::remove_cv_t<T>>(); }
};
template <class T>
struct TypeNameOf<std::optional<T>> {
    static std::string Get() { return ScriptTypeName<T>(); }
};
template <class T>
struct TypeNameOf<std::vector<T>> {
    static std::string Get() {
        if constexpr (std::is_same_v<T, uint8_t>) {
            return "Byte[]";
        } else {
            return "List<" + ScriptTypeName<T>() + ">";
        }
    }
};

// --- calling C++ from Lua

// Runs a bound C++ call; an escaping C++ exception becomes a Lua error with its text.
template <class Fn>
int Guarded(lua_State* L, Fn&& fn) {
    std::string message;
    try {
        return fn();
    } catch (const std::exception& e) {
        message = e.what();
    }
    return luaL_error(L, "%s", message.c_str());
}

namespace Detail {

template <class R, class... A, size_t... I>
int CallWith(lua_State* L, int first, const std::function<R(A...)>& fn, std::index_sequence<I...>) {
    // Braced initialisation takes the arguments in order.
    std::tuple<std::remove_cvref_t<A>...> args{Lua<std::remove_cvref_t<A>>::Get(L, first + static_cast<int>(I))...};
    if constexpr (std::is_void_v<R>) {
        std::apply(fn, std::move(args));
        return 0;
    } else {
        auto result = std::apply(fn, std::move(args));
        Lua<std::remove_cvref_t<R>>::Push(L, result);
        return 1;
    }
}

template <class R, class... A>
int Call(lua_State* L, int first, const std::function<R(A...)>& fn) {
    return Guarded(L, [&] { return CallWith(L, first, fn, std::index_sequence_for<A...>{}); });
}

// The object at index 1 as a T, alive; raises a Lua error otherwise.
template <class T>
std::shared_ptr<T> Self(lua_State* L) {
    auto object = ToObject(L, 1, ClassOf<T>());
    if (!object) RaiseArgError(L, 1, ClassOf<T>().shortName + " (call methods with ':')");
    auto typed = std::static_pointer_cast<T>(object);
    if constexpr (std::is_base_of_v<Engine::Object, T>) {
        if (!typed->IsAlive()) luaL_error(L, "the %s has been destroyed", ClassOf<T>().shortName.c_str());
    }
    return typed;
}

template <class T, class F>
struct MemberCall;
// A callable whose first parameter is the object (T&), the rest the script's arguments.
template <class T, class R, class... A>
struct MemberCall<T, std::function<R(T&, A...)>> {
    static ClassInfo::Member Make(std::function<R(T&, A...)> fn) {
        return [fn = std::move(fn)](lua_State* L) {
            auto self = Self<T>(L);
            std::function<R(A...)> bound = [&](A... a) -> R { return fn(*self, std::forward<A>(a)...); };
            return Call(L, 2, bound);
        };
    }
};

}  // namespace Detail

// Builds a class's bindings in one state: the class table at its full name and its members.
template <class T>
class ClassBuilder {
public:
    ClassBuilder(lua_State* L, const std::string& fullName) : L_(L), info_(ClassOf<T>()) {
        info_.fullName = fullName;
        const auto dot = fullName.rfind('.');
        info_.shortName = dot == std::string::npos ? fullName : fullName.substr(dot + 1);
        info_.isEngineObject = std::is_base_of_v<Engine::Object, T>;
        Detail::RegisterDynamicClass(typeid(T), &info_);
        MakeClassTable(L, info_);
    }

    template <class B>
    ClassBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        info_.base = &ClassOf<B>();
        info_.toBase = [](const std::shared_ptr<void>& p) -> std::shared_ptr<void> {
            return std::static_pointer_cast<B>(std::static_pointer_cast<T>(p));
        };
        return *this;
    }

    // A method: a member function pointer, or a callable taking T& first.
    template <class R, class C, class... A>
    ClassBuilder& Method(const char* name, R (C::*pm)(A...)) {
        info_.methods[name] = Detail::MemberCall<T, std::function<R(T&, A...)>>::Make(
            [pm](T& self, A... a) -> R { return (self.*pm)(std::forward<A>(a)...); });
        return *this;
    }
    template <class R, class C, class... A>
    ClassBuilder& Method(const char* name, R (C::*pm)(A...) const) {
        info_.methods[name] = Detail::MemberCall<T, std::function<R(T&, A...)>>::Make(
            [pm](T& self, A... a) -> R { return (self.*pm)(std::forward<A>(a)...); });
        return *this;
    }
    template <class F, class = std::enable_if_t<!std::is_member_pointer_v<F>>>
    ClassBuilder& Method(const char* name, F fn) {
        info_.methods[name] = Detail::MemberCall<T, decltype(std::function(fn))>::Make(std::function(fn));
        return *this;
    }
    // A method with raw access to the stack (the object at index 1).
    ClassBuilder& Raw(const char* name, lua_CFunction fn) {
        info_.methods[name] = [fn](lua_State* L) { return fn(L); };
        return *this;
    }

    // A data member read and written by the scripts.
    template <class M, class C>
    ClassBuilder& Field(const char* name, M C::*member) {
        info_.getters[name] =
            Detail::MemberCall<T, std::function<M(T&)>>::Make([member](T& s) -> M { return s.*member; });
        info_.setters[name] =
            Detail::MemberCall<T, std::function<void(T&, M)>>::Make([member](T& s, M v) { s.*member = std::move(v); });
        return *this;
    }
    // A read-only property: a data member, or a callable taking T&.
    template <class M, class C>
    ClassBuilder& Getter(const char* name, M C::*member) {
        if constexpr (std::is_member_function_pointer_v<M C::*>) {
            info_.getters[name] =
                Detail::MemberCall<T, std::function<std::remove_cvref_t<std::invoke_result_t<M C::*, T&>>(T&)>>::Make(
                    [member](T& s) { return (s.*member)(); });
        } else {
            info_.getters[name] =
                Detail::MemberCall<T, std::function<M(T&)>>::Make([member](T& s) -> M { return s.*member; });
        }
        return *this;
    }
    template <class F, class = std::enable_if_t<!std::is_member_pointer_v<F>>>
    ClassBuilder& Getter(const char* name, F fn) {
        info_.getters[name] = Detail::MemberCall<T, decltype(std::function(fn))>::Make(std::function(fn));
        return *this;
    }
    template <class F>
    ClassBuilder& Setter(const char* name, F fn) {
        info_.setters[name] = Detail::MemberCall<T, decltype(std::function(fn))>::Make(std::function(fn));
        return *this;
    }

    // Static members on the class table.
    template <class F>
    ClassBuilder& Static(const char* name, F fn) {
        auto callable = std::function(fn);
        info_.staticMethods[name] = [callable](lua_State* L) { return Detail::Call(L, 1, callable); };
        return *this;
    }
    ClassBuilder& StaticRaw(const char* name, lua_CFunction fn) {
        info_.staticMethods[name] = [fn](lua_State* L) { return fn(L); };
        return *this;
    }
    template <class F>
    ClassBuilder& StaticGetter(const char* name, F fn) {
        auto callable = std::function(fn);
        info_.staticGetters[name] = [callable](lua_State* L) { return Detail::Call(L, 1, callable); };
        return *this;
    }
    template <class F>
    ClassBuilder& StaticSetter(const char* name, F fn) {
        auto callable = std::function(fn);
        info_.staticSetters[name] = [callable](lua_State* L) { return Detail::Call(L, 1, callable); };
        return *this;
    }
    // An extra operation for other parts of the binding (see ClassInfo::operations).
    ClassBuilder& Operation(const char* name, std::function<int(lua_State*)> fn) {
        info_.operations[name] = std::move(fn);
        return *this;
    }

private:
    static void MakeClassTable(lua_State* L, ClassInfo& info);
    lua_State* L_;
    ClassInfo& info_;
};

void MakeBoundClassTable(lua_State* L, ClassInfo& info);
template <class T>
void ClassBuilder<T>::MakeClassTable(lua_State* L, ClassInfo& info) {
    MakeBoundClassTable(L, info);
}

// Makes (or finds) the nested table at a dotted path of globals and pushes it.
void PushNamespace(lua_State* L, const std::string& path);

}  // namespace Tamsel::Script
