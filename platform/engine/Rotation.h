// Rotations of the left-handed, y-up world: Euler angles, axis turns and look rotations.
//
// Euler angles (degrees) are applied Z, then X, then Y: Euler(x, y, z) = Y(y) * X(x) * Z(z).
// A positive turn about an axis is clockwise when looking along the axis (about +y, +z
// turns toward +x).
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Tamsel::Engine {

glm::quat AngleAxis(float degrees, const glm::vec3& axis);
glm::quat Euler(const glm::vec3& degrees);
inline glm::quat Euler(float x, float y, float z) { return Euler(glm::vec3(x, y, z)); }
// The Euler angles of a rotation, each in [0, 360). At x = 90 or 270 (where y and z turn
// about the same axis) z is 0 and y carries the whole turn.
glm::vec3 EulerAngles(const glm::quat& rotation);
// The rotation whose forward (+z) axis points along `forward` and whose up axis lies toward
// `up`; identity for a zero forward.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
// The shortest turn carrying direction `from` onto `to`.
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);
// The angle in degrees between two rotations.
float Angle(const glm::quat& a, const glm::quat& b);

}  // namespace Tamsel::Engine
