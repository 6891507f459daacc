/*
 * Gives Lua scripts vector and rotation arithmetic by storing glm values directly in userdata.
 * Each type has two tables: a class table, holding the named functions and made callable as a
 * constructor, and a metatable, holding the operators and member access for its values. The
 * metatable's class field links the two, so a key that is no component or computed property of a
 * value is looked up in the class. Operators read their arguments through the Check functions,
 * which raise a Lua error on a wrong type, and push a fresh userdata. Registration must run before
 * any value is pushed, since pushing finds the metatable by name.
 */
#define GLM_ENABLE_EXPERIMENTAL
#include "platform/script/ValueTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <string_view>

namespace Tamsel::Script {
namespace {

// Compared with a squared distance, which saves a square root: it is about 1e-5 squared.
constexpr float kVectorEpsilonSq = 9.99999944e-11f;  // the engine's equality of vectors
constexpr float kNormalizeEpsilon = 1e-5f;

template <int N>
using Vec = glm::vec<N, float>;

// The name serves as class name, registry key of the metatable and type name in errors, so the
// three must stay the same.
template <int N>
constexpr const char* VecName() {
    return N == 2 ? "Vector2" : "Vector3";
}

// Null when the value is not a userdata with exactly this metatable. The pointer leads into Lua's
// own memory and holds only while the userdata is alive.
template <int N>
Vec<N>* TestVec(lua_State* L, int i) {
    return static_cast<Vec<N>*>(luaL_testudata(L, i, VecName<N>()));
}
glm::quat* TestQuat(lua_State* L, int i) { return static_cast<glm::quat*>(luaL_testudata(L, i, "Quaternion")); }

template <int N>
void PushVec(lua_State* L, const Vec<N>& v) {
    // The value is built inside the userdata block. It has no destructor work to do, so the
    // metatable needs no __gc.
    new (lua_newuserdatauv(L, sizeof(Vec<N>), 0)) Vec<N>(v);
    luaL_setmetatable(L, VecName<N>());
}
void PushQuat(lua_State* L, const glm::quat& q) {
    new (lua_newuserdatauv(L, sizeof(glm::quat), 0)) glm::quat(q);
    luaL_setmetatable(L, "Quaternion");
}

// Returns a copy, so later pushes or collections cannot affect it. There is no return after
// RaiseArgError: it must not come back.
template <int N>
Vec<N> CheckVec(lua_State* L, int i) {
    if (auto* v = TestVec<N>(L, i)) return *v;
    RaiseArgError(L, i, VecName<N>());
}
glm::quat CheckQuat(lua_State* L, int i) {
    if (auto* q = TestQuat(L, i)) return *q;
    RaiseArgError(L, i, "Quaternion");
}
float CheckFloat(lua_State* L, int i) { return Lua<float>::Get(L, i); }

// A vector no longer than 1e-5 becomes zero instead of being divided by almost nothing. For
// example (3, 4) has length 5 and gives (0.6, 0.8).
template <int N>
Vec<N> Normalized(const Vec<N>& v) {
    const float m = glm::length(v);
    return m > kNormalizeEpsilon ? v / m : Vec<N>(0.0f);
}

// Position of a one-character key in the list of names, or -1: with "xyz", "y" gives 1, while "w"
// and "xy" give -1.
int ComponentIndex(std::string_view key, const char* names) {
    if (key.size() != 1) return -1;
    const char* at = std::char_traits<char>::find(names, std::char_traits<char>::length(names), key[0]);
    return at ? static_cast<int>(at - names) : -1;
}

// --- vectors

template <int N>
Vec<N> VecFromArgs(lua_State* L, int first) {
    Vec<N> v(0.0f);
    for (int k = 0; k < N; ++k) {
        if (!lua_isnoneornil(L, first + k)) v[k] = CheckFloat(L, first + k);
    }
    return v;
}

template <int N>
int VecNew(lua_State* L) {
    PushVec<N>(L, VecFromArgs<N>(L, 1));
    return 1;
}
// Lua passes the called class table as argument 1, so the components start at 2.
template <int N>
int VecCall(lua_State* L) {
    PushVec<N>(L, VecFromArgs<N>(L, 2));
    return 1;
}
template <int N>
int VecAdd(lua_State* L) {
    PushVec<N>(L, CheckVec<N>(L, 1) + CheckVec<N>(L, 2));
    return 1;
}
template <int N>
int VecSub(lua_State* L) {
    PushVec<N>(L, CheckVec<N>(L, 1) - CheckVec<N>(L, 2));
    return 1;
}
template <int N>
int VecMul(lua_State* L) {
    // The number may stand on either side. The test is on the actual type, so a numeric string
    // does not count as a number here. Two Vector2 values multiply by component: (2, 3) * (4, 5)
    // is (8, 15).
    if (lua_type(L, 1) == LUA_TNUMBER) {
        PushVec<N>(L, CheckFloat(L, 1) * CheckVec<N>(L, 2));
    } else if (lua_type(L, 2) == LUA_TNUMBER) {
        PushVec<N>(L, CheckVec<N>(L, 1) * CheckFloat(L, 2));
    } else if constexpr (N == 2) {
        PushVec<N>(L, CheckVec<N>(L, 1) * CheckVec<N>(L, 2));
    } else {
        return luaL_error(L, "a Vector3 is multiplied by a number");
    }
    return 1;
}
template <int N>
int VecDiv(lua_State* L) {
    PushVec<N>(L, CheckVec<N>(L, 1) / CheckFloat(L, 2));
    return 1;
}
template <int N>
int VecUnm(lua_State* L) {
    PushVec<N>(L, -CheckVec<N>(L, 1));
    return 1;
}
// Lua also calls this for two userdata of different types, hence Test and not Check: a mismatch is
// unequal, not an error. A difference of 0.000005 in one component squares to 2.5e-11 and still
// counts as equal.
template <int N>
int VecEq(lua_State* L) {
    const auto* a = TestVec<N>(L, 1);
    const auto* b = TestVec<N>(L, 2);
    lua_pushboolean(L, a && b && glm::dot(*a - *b, *a - *b) < kVectorEpsilonSq);
    return 1;
}
template <int N>
int VecToString(lua_State* L) {
    const Vec<N> v = CheckVec<N>(L, 1);
    char text[128];
    if constexpr (N == 2) {
        std::snprintf(text, sizeof text, "(%.2f, %.2f)", v.x, v.y);
    } else {
        std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    }
    lua_pushstring(L, text);
    return 1;
}
template <int N>
int VecIndex(lua_State* L) {
    const Vec<N> v = CheckVec<N>(L, 1);
    size_t n = 0;
    // The type is checked first because lua_tolstring would convert a number key in place on the
    // stack. A key that is not a string becomes the empty view, matches no name below and goes on
    // to the class lookup.
    const char* raw = lua_type(L, 2) == LUA_TSTRING ? lua_tolstring(L, 2, &n) : nullptr;
    const std::string_view key = raw ? std::string_view(raw, n) : std::string_view();
    if (const int k = ComponentIndex(key, N == 2 ? "xy" : "xyz"); k >= 0) {
        lua_pushnumber(L, v[k]);
    } else if (key == "magnitude") {
        lua_pushnumber(L, glm::length(v));
    } else if (key == "sqrMagnitude") {
        lua_pushnumber(L, glm::dot(v, v));
    } else if (key == "normalized") {
        PushVec<N>(L, Normalized<N>(v));
    } else {
        // The class's functions, so that v:Dot(w) works too.
        luaL_getmetatable(L, VecName<N>());
        lua_getfield(L, -1, "class");
        lua_pushvalue(L, 2);
        // Not a raw get: the class's own __index runs for keys it lacks, so constants are
        // reachable through a value too and an unknown key ends as nil.
        lua_gettable(L, -2);
    }
    return 1;
}
// Writes into the existing userdata, so every Lua variable that holds the same value sees the
// change. Only the components can be assigned; magnitude and other names raise an error.
template <int N>
int VecNewIndex(lua_State* L) {
    auto* v = TestVec<N>(L, 1);
    size_t n = 0;
    const char* raw = lua_type(L, 2) == LUA_TSTRING ? lua_tolstring(L, 2, &n) : nullptr;
    const int k = raw ? ComponentIndex(std::string_view(raw, n), N == 2 ? "xy" : "xyz") : -1;
    if (!v || k < 0) return luaL_error(L, "%s has no writable member '%s'", VecName<N>(), raw ? raw : "?");
    (*v)[k] = CheckFloat(L, 3);
    return 0;
}
template <int N>
int VecDot(lua_State* L) {
    lua_pushnumber(L, glm::dot(CheckVec<N>(L, 1), CheckVec<N>(L, 2)));
    return 1;
}
template <int N>
int VecDistance(lua_State* L) {
    lua_pushnumber(L, glm::distance(CheckVec<N>(L, 1), CheckVec<N>(L, 2)));
    return 1;
}
template <int N>
int VecLerp(lua_State* L) {
    // Clamping keeps the result between the two ends: a t of 1.5 gives the second vector.
    const float t = std::clamp(CheckFloat(L, 3), 0.0f, 1.0f);
    PushVec<N>(L, CheckVec<N>(L, 1) + (CheckVec<N>(L, 2) - CheckVec<N>(L, 1)) * t);
    return 1;
}
// Returns a new vector and leaves its argument as it was.
template <int N>
int VecNormalize(lua_State* L) {
    PushVec<N>(L, Normalized<N>(CheckVec<N>(L, 1)));
    return 1;
}
template <int N>
int VecMagnitude(lua_State* L) {
    lua_pushnumber(L, glm::length(CheckVec<N>(L, 1)));
    return 1;
}
int Vec3Cross(lua_State* L) {
    PushVec<3>(L, glm::cross(CheckVec<3>(L, 1), CheckVec<3>(L, 2)));
    return 1;
}

// Runs only for keys absent from the class table. Each read builds a new vector, so a script that
// assigns to a component of the result does not alter the constant.
template <int N>
int VecClassIndex(lua_State* L) {
    size_t n = 0;
    const char* raw = lua_type(L, 2) == LUA_TSTRING ? lua_tolstring(L, 2, &n) : nullptr;
    const std::string_view key = raw ? std::string_view(raw, n) : std::string_view();
    Vec<N> v(0.0f);
    // The empty branch is deliberate: v is already zero, and the name must not reach the nil case.
    if (key == "zero") {
    } else if (key == "one") {
        v = Vec<N>(1.0f);
    } else if (key == "up") {
        v[1] = 1;
    } else if (key == "down") {
        v[1] = -1;
    } else if (key == "right") {
        v[0] = 1;
    } else if (key == "left") {
        v[0] = -1;
    } else if (N == 3 && key == "forward") {
        v[N - 1] = 1;
    } else if (N == 3 && key == "back") {
        v[N - 1] = -1;
    } else {
        lua_pushnil(L);
        return 1;
    }
    PushVec<N>(L, v);
    return 1;
}

template <int N>
void RegisterVector(lua_State* L) {
    // The class table with its functions and constants.
    PushNamespace(L, VecName<N>());
    static const luaL_Reg kFunctions[] = {{"new", VecNew<N>},
                                          {"Dot", VecDot<N>},
                                          {"Distance", VecDistance<N>},
                                          {"Lerp", VecLerp<N>},
                                          {"Normalize", VecNormalize<N>},
                                          {"Magnitude", VecMagnitude<N>},
                                          {nullptr, nullptr}};
    luaL_setfuncs(L, kFunctions, 0);
    if constexpr (N == 3) {
        lua_pushcfunction(L, Vec3Cross);
        lua_setfield(L, -2, "Cross");
    }
    // This metatable belongs to the class table itself, for calls and constants; the one made
    // below belongs to the values.
    lua_createtable(L, 0, 2);
    lua_pushcfunction(L, VecCall<N>);
    lua_setfield(L, -2, "__call");
    lua_pushcfunction(L, VecClassIndex<N>);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);

    luaL_newmetatable(L, VecName<N>());
    static const luaL_Reg kMeta[] = {
        {"__add", VecAdd<N>},           {"__sub", VecSub<N>}, {"__mul", VecMul<N>},           {"__div", VecDiv<N>},
        {"__unm", VecUnm<N>},           {"__eq", VecEq<N>},   {"__tostring", VecToString<N>}, {"__index", VecIndex<N>},
        {"__newindex", VecNewIndex<N>}, {nullptr, nullptr}};
    luaL_setfuncs(L, kMeta, 0);
    // Copies the class table from under the metatable into its class field, which VecIndex reads.
    // The final pop then removes both tables.
    lua_pushvalue(L, -2);
    lua_setfield(L, -2, "class");
    lua_pop(L, 2);
}

// --- rotations

glm::quat QuatFromArgs(lua_State* L, int first) {
    if (lua_isnoneornil(L, first)) return glm::quat(1, 0, 0, 0);
    return glm::quat(CheckFloat(L, first + 3), CheckFloat(L, first), CheckFloat(L, first + 1),
                     CheckFloat(L, first + 2));
}
int QuatNew(lua_State* L) {
    PushQuat(L, QuatFromArgs(L, 1));
    return 1;
}
int QuatCall(lua_State* L) {
    PushQuat(L, QuatFromArgs(L, 2));
    return 1;
}
// A Vector3 on the right is rotated; otherwise the rotations are combined, the right one acting
// first. A turn of 90 degrees about Y takes (0, 0, 1) to (1, 0, 0).
int QuatMul(lua_State* L) {
    const glm::quat q = CheckQuat(L, 1);
    if (auto* v = TestVec<3>(L, 2)) {
        PushVec<3>(L, q * *v);
    } else {
        PushQuat(L, q * CheckQuat(L, 2));
    }
    return 1;
}
float QuatDot(const glm::quat& a, const glm::quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
int QuatEq(lua_State* L) {
    const auto* a = TestQuat(L, 1);
    const auto* b = TestQuat(L, 2);
    // The sign matters here: q and -q turn alike but have a dot product of -1, so they compare
    // unequal. QuatAngle ignores the sign.
    lua_pushboolean(L, a && b && QuatDot(*a, *b) > 0.999999f);
    return 1;
}
int QuatToString(lua_State* L) {
    const glm::quat q = CheckQuat(L, 1);
    char text[160];
    std::snprintf(text, sizeof text, "(%.5f, %.5f, %.5f, %.5f)", q.x, q.y, q.z, q.w);
    lua_pushstring(L, text);
    return 1;
}
int QuatIndex(lua_State* L) {
    const glm::quat q = CheckQuat(L, 1);
    size_t n = 0;
    const char* raw = lua_type(L, 2) == LUA_TSTRING ? lua_tolstring(L, 2, &n) : nullptr;
    const std::string_view key = raw ? std::string_view(raw, n) : std::string_view();
    if (const int k = ComponentIndex(key, "xyzw"); k >= 0) {
        // Listed by name so that the index follows "xyzw", whatever order glm stores the
        // components in.
        const float c[4] = {q.x, q.y, q.z, q.w};
        lua_pushnumber(L, c[k]);
    } else if (key == "eulerAngles") {
        PushVec<3>(L, QuaternionToEuler(q));
    } else if (key == "normalized") {
        PushQuat(L, glm::normalize(q));
    } else {
        luaL_getmetatable(L, "Quaternion");
        lua_getfield(L, -1, "class");
        lua_pushvalue(L, 2);
        lua_gettable(L, -2);
    }
    return 1;
}
// Changes one component in place without normalizing the rotation again.
int QuatNewIndex(lua_State* L) {
    auto* q = TestQuat(L, 1);
    size_t n = 0;
    const char* raw = lua_type(L, 2) == LUA_TSTRING ? lua_tolstring(L, 2, &n) : nullptr;
    const int k = raw ? ComponentIndex(std::string_view(raw, n), "xyzw") : -1;
    if (!q || k < 0) return luaL_error(L, "Quaternion has no writable member '%s'", raw ? raw : "?");
    float* c[4] = {&q->x, &q->y, &q->z, &q->w};
    *c[k] = CheckFloat(L, 3);
    return 0;
}
// Takes either one Vector3 or up to three numbers, with missing ones as 0.
int QuatEuler(lua_State* L) {
    const glm::vec3 degrees = TestVec<3>(L, 1) ? CheckVec<3>(L, 1) : VecFromArgs<3>(L, 1);
    PushQuat(L, EulerToQuaternion(degrees));
    return 1;
}
int QuatAngleAxis(lua_State* L) {
    const glm::vec3 axis = CheckVec<3>(L, 2);
    const float length = glm::length(axis);
    // angleAxis needs a unit axis, hence the division. An axis too short to have a direction gives
    // the identity.
    PushQuat(L, length > kNormalizeEpsilon ? glm::angleAxis(glm::radians(CheckFloat(L, 1)), axis / length)
                                           : glm::quat(1, 0, 0, 0));
    return 1;
}
int QuatDotFn(lua_State* L) {
    lua_pushnumber(L, QuatDot(CheckQuat(L, 1), CheckQuat(L, 2)));
    return 1;
}
int QuatAngle(lua_State* L) {
    // The absolute value makes q and -q the same rotation, and the cap keeps rounding from pushing
    // acos out of its domain. For the identity and a 90 degree turn the dot is about 0.7071, whose
    // acos is 45 degrees, doubled to 90.
    const float dot = std::min(std::fabs(QuatDot(CheckQuat(L, 1), CheckQuat(L, 2))), 1.0f);
    lua_pushnumber(L, dot > 0.999999f ? 0.0f : glm::degrees(std::acos(dot) * 2.0f));
    return 1;
}
int QuatSlerp(lua_State* L) {
    const float t = std::clamp(CheckFloat(L, 3), 0.0f, 1.0f);
    PushQuat(L, glm::normalize(glm::slerp(CheckQuat(L, 1), CheckQuat(L, 2), t)));
    return 1;
}
int QuatInverse(lua_State* L) {
    PushQuat(L, glm::inverse(CheckQuat(L, 1)));
    return 1;
}
int QuatClassIndex(lua_State* L) {
    size_t n = 0;
    const char* raw = lua_type(L, 2) == LUA_TSTRING ? lua_tolstring(L, 2, &n) : nullptr;
    if (raw && std::string_view(raw, n) == "identity") {
        PushQuat(L, glm::quat(1, 0, 0, 0));
    } else {
        lua_pushnil(L);
    }
    return 1;
}

void RegisterQuaternion(lua_State* L) {
    PushNamespace(L, "Quaternion");
    static const luaL_Reg kFunctions[] = {{"new", QuatNew},         {"Euler", QuatEuler}, {"AngleAxis", QuatAngleAxis},
                                          {"Dot", QuatDotFn},       {"Angle", QuatAngle}, {"Slerp", QuatSlerp},
                                          {"Inverse", QuatInverse}, {nullptr, nullptr}};
    luaL_setfuncs(L, kFunctions, 0);
    lua_createtable(L, 0, 2);
    lua_pushcfunction(L, QuatCall);
    lua_setfield(L, -2, "__call");
    lua_pushcfunction(L, QuatClassIndex);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);

    luaL_newmetatable(L, "Quaternion");
    static const luaL_Reg kMeta[] = {{"__mul", QuatMul},           {"__eq", QuatEq},
                                     {"__tostring", QuatToString}, {"__index", QuatIndex},
                                     {"__newindex", QuatNewIndex}, {nullptr, nullptr}};
    luaL_setfuncs(L, kMeta, 0);
    lua_pushvalue(L, -2);
    lua_setfield(L, -2, "class");
    lua_pop(L, 2);
}

// Brings an angle into 0 up to, but not including, 360. fmod keeps the sign, so -90 becomes 270. A
// tiny negative angle plus 360 can round to exactly 360, which the last line turns into 0.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    return d >= 360.0f ? 0.0f : d;
}

}  // namespace

glm::quat EulerToQuaternion(const glm::vec3& degrees) {
    const glm::quat qx = glm::angleAxis(glm::radians(degrees.x), glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(glm::radians(degrees.y), glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(glm::radians(degrees.z), glm::vec3(0, 0, 1));
    // The rightmost factor acts first. QuaternionToEuler extracts in the matching YXZ order, so
    // changing one means changing both.
    return qy * qx * qz;
}

glm::vec3 QuaternionToEuler(const glm::quat& rotation) {
    float y = 0, x = 0, z = 0;
    // The rotation is normalized because mat4_cast assumes unit length. The angles can differ from
    // those that built it, though they describe the same turn: (100, 0, 0) comes back as about
    // (80, 180, 180).
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(rotation)), y, x, z);
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

void RegisterValueTypes(lua_State* L) {
    RegisterVector<3>(L);
    RegisterVector<2>(L);
    RegisterQuaternion(L);
}

namespace Detail {
// These give the Lua<> specializations in the header access to the file-local helpers. The To
// functions return null on a wrong type and leave raising the error to the caller.
void PushVector2(lua_State* L, const glm::vec2& v) { PushVec<2>(L, v); }
void PushVector3(lua_State* L, const glm::vec3& v) { PushVec<3>(L, v); }
void PushQuaternion(lua_State* L, const glm::quat& q) { PushQuat(L, q); }
const glm::vec2* ToVector2(lua_State* L, int index) { return TestVec<2>(L, index); }
const glm::vec3* ToVector3(lua_State* L, int index) { return TestVec<3>(L, index); }
const glm::quat* ToQuaternion(lua_State* L, int index) { return TestQuat(L, index); }
}  // namespace Detail

}  // namespace Tamsel::Script
