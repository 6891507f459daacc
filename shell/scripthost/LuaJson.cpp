/*
 * Converts both ways between JSON and values on the Lua stack. PushJson builds tables from a
 * parsed document, and LuaToJsonText runs Write, which walks a Lua value and appends its text
 * through a JsonWriter. Both directions recurse one call per nesting level under the same depth
 * limit and report trouble as Lua errors, so they belong inside a protected call. A null inside an
 * array or object does not survive the trip into a table.
 */
#include "shell/scripthost/LuaJson.h"

#include <nlohmann/json.hpp>

#include "platform/script/Binding.h"
#include "platform/script/ValueTypes.h"
#include "platform/tars/Json.h"
#include "platform/tars/TarsStruct.h"
#include "shell/scripthost/LitJsonExtends.h"

namespace Tamsel {
namespace {

constexpr int kMaxDepth = 64;

void Write(lua_State* L, int index, tamsel::tars::JsonWriter& out, int depth) {
    // The outermost value has depth 0, so depth 64 still passes and 65 is an error. A table that
    // contains itself ends here as well, since nothing else detects cycles.
    if (depth > kMaxDepth) luaL_error(L, "JSON nesting is deeper than %d levels", kMaxDepth);
    // The pushes below would shift a relative index such as -1, so it is made absolute first.
    index = lua_absindex(L, index);
    switch (lua_type(L, index)) {
        case LUA_TNIL: out.Null(); return;
        case LUA_TBOOLEAN: out.Bool(lua_toboolean(L, index) != 0); return;
        case LUA_TNUMBER:
            if (lua_isinteger(L, index)) {
                out.Int(lua_tointeger(L, index));
            } else {
                out.Double(lua_tonumber(L, index));
            }
            return;
        case LUA_TSTRING: {
            size_t n = 0;
            const char* s = lua_tolstring(L, index, &n);
            out.String(std::string_view(s, n));
            return;
        }
        case LUA_TUSERDATA: {
            auto floats = [&](std::initializer_list<std::pair<const char*, float>> parts) {
                out.BeginObject();
                for (const auto& [name, value] : parts) {
                    out.Key(name);
                    // Raw, because ExportFloat already returns JSON number text; String would
                    // write it as a string.
                    out.Raw(LitJsonExtends::ExportFloat(value));
                }
                out.EndObject();
            };
            if (const auto* v = Script::Detail::ToVector3(L, index))
                return floats({{"x", v->x}, {"y", v->y}, {"z", v->z}});
            if (const auto* v = Script::Detail::ToVector2(L, index)) return floats({{"x", v->x}, {"y", v->y}});
            if (const auto* q = Script::Detail::ToQuaternion(L, index)) {
                return floats({{"x", q->x}, {"y", q->y}, {"z", q->z}, {"w", q->w}});
            }
            if (auto record = Script::ToObject(L, index, Script::ClassOf<tamsel::TarsStruct>())) {
                out.Raw(tamsel::tars::ToJson(*std::static_pointer_cast<tamsel::TarsStruct>(record)));
                return;
            }
            break;
        }
        case LUA_TTABLE: {
            if (!lua_checkstack(L, 4)) luaL_error(L, "JSON nesting is too deep");
            const lua_Integer length = static_cast<lua_Integer>(lua_rawlen(L, index));
            lua_Integer keys = 0;
            bool array = true;
            lua_pushnil(L);
            while (lua_next(L, index) != 0) {
                ++keys;
                if (!lua_isinteger(L, -2) || lua_tointeger(L, -2) < 1 || lua_tointeger(L, -2) > length) array = false;
                lua_pop(L, 1);
            }
            // An array needs its keys to be integers in 1..length and as many as the length. {10,
            // 20, 30} has 3 of 3 and passes; {1, 2, nil, 4} has 3 keys and a gap, so it is written
            // as an object with "1", "2" and "4". An empty table becomes {}.
            if (array && keys == length && length > 0) {
                out.BeginArray();
                for (lua_Integer k = 1; k <= length; ++k) {
                    lua_rawgeti(L, index, k);
                    Write(L, -1, out, depth + 1);
                    lua_pop(L, 1);
                }
                out.EndArray();
                return;
            }
            out.BeginObject();
            lua_pushnil(L);
            while (lua_next(L, index) != 0) {
                // The type is tested before lua_tolstring because that call turns a number key
                // into a string in place, which would confuse lua_next.
                if (lua_type(L, -2) == LUA_TSTRING) {
                    size_t n = 0;
                    const char* key = lua_tolstring(L, -2, &n);
                    // Names that begin with "__" are the scripts' own bookkeeping.
                    if (!(n >= 2 && key[0] == '_' && key[1] == '_') && !lua_isfunction(L, -1)) {
                        out.Key(std::string_view(key, n));
                        Write(L, -1, out, depth + 1);
                    }
                } else if (lua_isinteger(L, -2)) {
                    // Integer keys become text, 7 giving "7"; keys of other types, such as
                    // booleans, are left out. A function under a string key is left out too, but
                    // one under an integer key reaches Write and raises its error.
                    out.Key(std::to_string(lua_tointeger(L, -2)));
                    Write(L, -1, out, depth + 1);
                }
                lua_pop(L, 1);
            }
            out.EndObject();
            return;
        }
        default: break;
    }
    luaL_error(L, "a %s value has no JSON form", luaL_typename(L, index));
}

}  // namespace

void PushJson(lua_State* L, const nlohmann::json& value, int depth) {
    if (depth > kMaxDepth) luaL_error(L, "JSON nesting is deeper than %d levels", kMaxDepth);
    if (!lua_checkstack(L, 3)) luaL_error(L, "JSON nesting is too deep");
    switch (value.type()) {
        case nlohmann::json::value_t::null: lua_pushnil(L); return;
        case nlohmann::json::value_t::boolean: lua_pushboolean(L, value.get<bool>()); return;
        case nlohmann::json::value_t::number_integer: lua_pushinteger(L, value.get<int64_t>()); return;
        case nlohmann::json::value_t::number_unsigned: {
            const auto v = value.get<uint64_t>();
            // A value above INT64_MAX does not fit a Lua integer: 2^63 becomes the float
            // 9223372036854775808.0. Smaller ones stay integers.
            if (v > uint64_t(INT64_MAX)) {
                lua_pushnumber(L, static_cast<double>(v));
            } else {
                lua_pushinteger(L, static_cast<lua_Integer>(v));
            }
            return;
        }
        case nlohmann::json::value_t::number_float: lua_pushnumber(L, value.get<double>()); return;
        case nlohmann::json::value_t::string: {
            const auto& s = value.get_ref<const std::string&>();
            lua_pushlstring(L, s.data(), s.size());
            return;
        }
        case nlohmann::json::value_t::array: {
            // The size is only a hint, capped at 1048576 entries; a longer array grows the table
            // as it fills.
            lua_createtable(L, static_cast<int>(std::min<size_t>(value.size(), 1u << 20)), 0);
            lua_Integer k = 1;
            for (const auto& item : value) {
                PushJson(L, item, depth + 1);
                // A null item stores nil but still uses up its position: [1,null,3] gives t[1] = 1
                // and t[3] = 3.
                lua_rawseti(L, -2, k++);
            }
            return;
        }
        case nlohmann::json::value_t::object: {
            lua_createtable(L, 0, static_cast<int>(std::min<size_t>(value.size(), 1u << 20)));
            for (const auto& [key, item] : value.items()) {
                lua_pushlstring(L, key.data(), key.size());
                PushJson(L, item, depth + 1);
                // A null member stores nil, which leaves the key absent from the table.
                lua_rawset(L, -3);
            }
            return;
        }
        default: lua_pushnil(L); return;
    }
}

std::string LuaToJsonText(lua_State* L, int index) {
    std::string text;
    tamsel::tars::JsonWriter out(text);
    Write(L, index, out, 0);
    return text;
}

}  // namespace Tamsel
