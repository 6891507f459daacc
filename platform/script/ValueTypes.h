// The three value types the scripts use natively, over glm: Vector3, Vector2 and Quaternion.
// Each is a small userdata with value semantics (operations make new values) and the common
// operations: construction (Vector3(x, y, z) or Vector3.new), + - * / and unary minus,
// comparison (equal within 1e-5, as the engine compares), Dot, Distance, Lerp, magnitude,
// sqrMagnitude, normalized, Normalize, the constant vectors, Cross for 3-D vectors; for
// rotations: products with a rotation or a 3-D vector, ==, Dot, Angle, Euler, AngleAxis,
// Inverse, Slerp, eulerAngles and identity.
//
// The world is left-handed with Y up; Euler angles are degrees applied Z, then X, then Y.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/script/Binding.h"

namespace Tamsel::Script {

// Registers the three types in a state, in this order: Vector3, Vector2, Quaternion.
void RegisterValueTypes(lua_State* L);

// Rotation helpers with the engine's conventions (degrees).
glm::quat EulerToQuaternion(const glm::vec3& degrees);
glm::vec3 QuaternionToEuler(const glm::quat& rotation);

namespace Detail {
void PushVector2(lua_State* L, const glm::vec2& v);
void PushVector3(lua_State* L, const glm::vec3& v);
void PushQuaternion(lua_State* L, const glm::quat& q);
const glm::vec2* ToVector2(lua_State* L, int index);
const glm::vec3* ToVector3(lua_State* L, int index);
const glm::quat* ToQuaternion(lua_State* L, int index);
}  // namespace Detail

template <>
struct Lua<glm::vec2> {
    static void Push(lua_State* L, const glm::vec2& v) { Detail::PushVector2(L, v); }
    static glm::vec2 Get(lua_State* L, int i) {
        const auto* v = Detail::ToVector2(L, i);
        if (!v) RaiseArgError(L, i, "Vector2");
        return *v;
    }
    static bool Is(lua_State* L, int i) { return Detail::ToVector2(L, i) != nullptr; }
};
template <>
struct Lua<glm::vec3> {
    static void Push(lua_State* L, const glm::vec3& v) { Detail::PushVector3(L, v); }
    static glm::vec3 Get(lua_State* L, int i) {
        const auto* v = Detail::ToVector3(L, i);
        if (!v) RaiseArgError(L, i, "Vector3");
        return *v;
    }
    static bool Is(lua_State* L, int i) { return Detail::ToVector3(L, i) != nullptr; }
};
template <>
struct Lua<glm::quat> {
    static void Push(lua_State* L, const glm::quat& q) { Detail::PushQuaternion(L, q); }
    static glm::quat Get(lua_State* L, int i) {
        const auto* q = Detail::ToQuaternion(L, i);
        if (!q) RaiseArgError(L, i, "Quaternion");
        return *q;
    }
    static bool Is(lua_State* L, int i) { return Detail::ToQuaternion(L, i) != nullptr; }
};
template <>
struct TypeNameOf<glm::vec2> {
    static std::string Get() { return "Vector2"; }
};
template <>
struct TypeNameOf<glm::vec3> {
    static std::string Get() { return "Vector3"; }
};
template <>
struct TypeNameOf<glm::quat> {
    static std::string Get() { return "Quaternion"; }
};

}  // namespace Tamsel::Script
