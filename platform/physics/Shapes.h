// The exact geometry behind the casts: boxes (any affine image of a cube, so a box under a
// rotated, non-uniformly scaled parent is still exact), spheres, and the box that a box cast
// sweeps (a rotated box with half extents).
//
// Each query answers the distance along the cast at which the shapes first touch; shapes that
// overlap where the cast starts touch at distance 0.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Ray.h"
#include "platform/mesh/Bounds.h"

namespace Tamsel::Physics {

// Where a cast first touches a shape.
struct ShapeHit {
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // the shape's surface normal there, toward the cast
};

// The points centre + u0 * axes[0] + u1 * axes[1] + u2 * axes[2] with every |ui| <= 1.
struct BoxShape {
    glm::vec3 centre{0.0f};
    glm::vec3 axes[3]{};
    glm::mat3 toUnit{1.0f};  // the inverse of the matrix whose columns are the axes
    bool valid = false;      // false for a flat box (a zero axis): it is never hit

    // From a matrix that carries the cube [-1, 1]^3 onto the box.
    static BoxShape FromMatrix(const glm::mat4& unitCubeToWorld);
    Engine::Bounds bounds() const;
};

struct SphereShape {
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
    Engine::Bounds bounds() const { return {centre, glm::vec3(radius)}; }
};

// The box a box cast moves: a centre, half extents along its own axes and its rotation.
struct SweptBox {
    glm::vec3 centre{0.0f};
    glm::vec3 halfExtents{0.5f};
    glm::quat orientation{1.0f, 0.0f, 0.0f, 0.0f};
};

bool RayCast(const Engine::Ray& ray, float maxDistance, const BoxShape& box, ShapeHit& hit);
bool RayCast(const Engine::Ray& ray, float maxDistance, const SphereShape& sphere, ShapeHit& hit);
// The swept box moves along the unit `direction` for at most maxDistance.
bool BoxCast(const SweptBox& swept, const glm::vec3& direction, float maxDistance, const BoxShape& box, ShapeHit& hit);
bool BoxCast(const SweptBox& swept, const glm::vec3& direction, float maxDistance, const SphereShape& sphere,
             ShapeHit& hit);

// The box around everything the swept box covers on its way.
Engine::Bounds SweptBounds(const SweptBox& swept, const glm::vec3& direction, float distance);
// True when a ray meets a world box within maxDistance (a cheap first test).
bool RayMeetsBounds(const Engine::Ray& ray, float maxDistance, const Engine::Bounds& bounds);
bool BoundsOverlap(const Engine::Bounds& a, const Engine::Bounds& b);

}  // namespace Tamsel::Physics
