// The six planes of a camera's view volume and the box test against them.
#pragma once

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/mesh/Bounds.h"

namespace Tamsel::Render {

class Camera;

// The points x with dot(normal, x) + distance = 0; normal has unit length.
struct Plane {
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;

    float GetDistanceToPoint(const glm::vec3& point) const;
};

// Left, right, bottom, top, near, far; each normal points into the view volume.
using FrustumPlanes = std::array<Plane, 6>;

// The planes of the volume that a world-to-clip matrix (GL clip convention) maps onto the cube.
FrustumPlanes CalculateFrustumPlanes(const glm::mat4& worldToClip);
FrustumPlanes CalculateFrustumPlanes(const Camera& camera);

// False when the box lies wholly outside one of the planes; true when it is inside or meets
// them (a box near a corner of the volume may count as meeting it without doing so).
bool TestPlanesAABB(const FrustumPlanes& planes, const Engine::Bounds& bounds);

}  // namespace Tamsel::Render
