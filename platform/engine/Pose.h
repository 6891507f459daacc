// Pose matrices: building them from a position, rotation and scale, and reading a pose
// back (a role placed at a seat takes the matrix's translation and rotation).
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Tamsel::Engine {

// translation * rotation * scale.
glm::mat4 TRS(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);
glm::mat4 ScaleMatrix(const glm::vec3& scale);
glm::vec3 MatrixPosition(const glm::mat4& matrix);
// The rotation of a pose matrix, its scale taken out: the turn that carries +z onto the
// matrix's z axis and +y toward its y axis.
glm::quat MatrixRotation(const glm::mat4& matrix);
// The length of each of the matrix's first three columns.
glm::vec3 MatrixScale(const glm::mat4& matrix);
glm::vec3 MultiplyPoint(const glm::mat4& matrix, const glm::vec3& point);
glm::vec3 MultiplyVector(const glm::mat4& matrix, const glm::vec3& vector);
// True when every element is finite.
bool IsFinite(const glm::mat4& matrix);

}  // namespace Tamsel::Engine
