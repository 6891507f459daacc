// Helpers of the shell's script bindings: bookkeeping kept per script state and released with
// the state's holds, read-only list views, and enumeration tables.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <lua.hpp>

#include "platform/script/Binding.h"

namespace Tamsel::ScriptApi {

namespace Detail {
// The value stored under `key` for this state, or null; Store keeps it until the state closes.
std::shared_ptr<void> FindPerState(lua_State* L, const std::string& key);
void StorePerState(lua_State* L, const std::string& key, std::shared_ptr<void> value);
// Adds a releaser to the holds of the state.
void AddReleaser(lua_State* L, std::function<void()> release);
}  // namespace Detail

// What a binding keeps for one script state (the script callbacks it handed to module
// objects, say): made on the state's first use, and given to `release` when the state's
// holds are dropped, so a second Load takes those callbacks back out of the module.
template <class T>
T& PerState(lua_State* L, const std::string& key, std::function<void(T&)> release) {
    if (auto found = Detail::FindPerState(L, key)) return *std::static_pointer_cast<T>(found);
    auto made = std::make_shared<T>();
    Detail::StorePerState(L, key, made);
    Detail::AddReleaser(L, [made, release = std::move(release)] { release(*made); });
    return *made;
}

// A read-only view of a list that a module object holds, as the scripts index it: from 0,
// with Count, as the module's own lists are. The view keeps the object alive.
template <class T>
struct ListView {
    std::shared_ptr<const void> owner;
    const std::vector<T>* items = nullptr;
};

template <class T>
std::shared_ptr<ListView<T>> ViewOf(std::shared_ptr<const void> owner, const std::vector<T>& items) {
    return std::make_shared<ListView<T>>(ListView<T>{std::move(owner), &items});
}

namespace Detail {
template <class T>
void PushElement(lua_State* L, const T& item) {
    if constexpr (
        std::is_class_v<T> && !std::is_same_v<T, std::string> && !requires { typename T::element_type; } &&
        !requires { typename T::value_type; }) {
        // A value record: the scripts get a copy.
        Script::PushShared(L, std::make_shared<T>(item));
    } else {
        Script::Lua<T>::Push(L, item);
    }
}
}  // namespace Detail

// Binds ListView<T> as the class `fullName`: Count, list[i] for i from 0 to Count - 1.
template <class T>
void BindListView(lua_State* L, const std::string& fullName) {
    using View = ListView<T>;
    Script::ClassBuilder<View>(L, fullName).Getter("Count", [](View& v) { return static_cast<int>(v.items->size()); });
    Script::ClassOf<View>().indexFallback = [](lua_State* S) -> int {
        auto view = Script::Detail::Self<View>(S);
        if (lua_type(S, 2) != LUA_TNUMBER) return 0;
        int exact = 0;
        const lua_Integer index = lua_tointegerx(S, 2, &exact);
        const auto count = static_cast<lua_Integer>(view->items->size());
        if (!exact || index < 0 || index >= count) {
            return luaL_error(S, "index %s is out of range (Count %d)", luaL_tolstring(S, 2, nullptr),
                              static_cast<int>(count));
        }
        Detail::PushElement(S, (*view->items)[static_cast<size_t>(index)]);
        return 1;
    };
}

// Sets the table at `path` (made when missing) to the members' names and values.
void SetEnumTable(lua_State* L, const std::string& path, std::initializer_list<std::pair<const char*, int>> members);
// Sets string constants on the table at `path`.
void SetConstants(lua_State* L, const std::string& path,
                  std::initializer_list<std::pair<const char*, const char*>> constants);

}  // namespace Tamsel::ScriptApi
