/*
 * Turns a world-to-clip matrix into the six planes of its view volume and tests boxes against
 * them. The camera overload multiplies projection by view and hands the product to the matrix
 * overload. Planes are scaled to unit normals, so distances come out in world units, and the box
 * test relies on the normals pointing inward.
 */
#include "platform/render/Frustum.h"

#include <glm/geometric.hpp>

#include "platform/render/Camera.h"

namespace Tamsel::Render {
namespace {

Plane FromCoefficients(const glm::vec4& c) {
    const float length = glm::length(glm::vec3(c));
    // With no usable normal, every point gets the distance c.w, so its sign alone decides the
    // test.
    if (length < 1e-20f) return Plane{glm::vec3(0.0f), c.w};
    return Plane{glm::vec3(c) / length, c.w / length};
}

}  // namespace

float Plane::GetDistanceToPoint(const glm::vec3& point) const { return glm::dot(normal, point) + distance; }

FrustumPlanes CalculateFrustumPlanes(const glm::mat4& m) {
    // Row i of the matrix (glm stores columns).
    auto row = [&m](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // A point is inside while -w <= x <= w, so x + w >= 0 gives the left plane as r3 + r0. For the
    // identity matrix that is (1, 0, 0, 1), or x >= -1.
    return {FromCoefficients(r3 + r0), FromCoefficients(r3 - r0), FromCoefficients(r3 + r1),
            FromCoefficients(r3 - r1), FromCoefficients(r3 + r2), FromCoefficients(r3 - r2)};
}

FrustumPlanes CalculateFrustumPlanes(const Camera& camera) {
    return CalculateFrustumPlanes(camera.projectionMatrix() * camera.worldToCameraMatrix());
}

bool TestPlanesAABB(const FrustumPlanes& planes, const Engine::Bounds& bounds) {
    for (const Plane& plane : planes) {
        // The corner farthest along the plane's normal.
        const glm::vec3 corner(bounds.center.x + (plane.normal.x >= 0 ? bounds.extents.x : -bounds.extents.x),
                               bounds.center.y + (plane.normal.y >= 0 ? bounds.extents.y : -bounds.extents.y),
                               bounds.center.z + (plane.normal.z >= 0 ? bounds.extents.z : -bounds.extents.z));
        // If even this corner is behind the plane, the whole box is, and no other plane needs
        // testing.
        if (plane.GetDistanceToPoint(corner) < 0) return false;
    }
    return true;
}

}  // namespace Tamsel::Render
