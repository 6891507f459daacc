// JSON and Lua values: JSON objects become tables, arrays sequences (1-based), numbers stay
// integers or floats; back, a table whose keys are 1..n is an array, any other an object.
// Vector values are written as {"x":..,"y":..(,"z":..)} by the JSON float rule.
#pragma once

#include <lua.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace Tamsel {

// Pushes a JSON value; nesting past 64 levels is a Lua error.
void PushJson(lua_State* L, const nlohmann::json& value, int depth = 0);
// Writes the Lua value at `index` as compact JSON text; functions, cycles and nesting past 64
// levels are a Lua error. Records are written in their JSON form.
std::string LuaToJsonText(lua_State* L, int index);

}  // namespace Tamsel
