/*
 * Grows, tests and transforms boxes kept as centre and half extents. A default box is the point at
 * the origin, so encapsulating into it keeps the origin inside.
 */
#include "platform/mesh/Bounds.h"

#include <cmath>

#include <glm/common.hpp>

namespace Tamsel::Engine {

void Bounds::Encapsulate(const glm::vec3& point) { *this = FromMinMax(glm::min(min(), point), glm::max(max(), point)); }

bool Bounds::Contains(const glm::vec3& point) const {
    const glm::vec3 d = glm::abs(point - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

Bounds Bounds::Transformed(const glm::mat4& matrix) const {
    const glm::vec3 c = glm::vec3(matrix * glm::vec4(center, 1.0f));
    glm::vec3 e(0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        // Absolute values make each axis add up its worst case: a quarter turn about z carries
        // extents (1, 2, 3) to (2, 1, 3).
        for (int k = 0; k < 3; ++k) e[axis] += std::fabs(matrix[k][axis]) * extents[k];
    }
    return {c, e};
}

}  // namespace Tamsel::Engine
