// A ray: an origin and a unit direction.
#pragma once

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace Tamsel::Engine {

struct Ray {
    Ray() = default;
    // The direction is normalised; a zero direction stays zero.
    Ray(const glm::vec3& origin, const glm::vec3& direction) : origin(origin), direction(Normalised(direction)) {}

    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }

    static glm::vec3 Normalised(const glm::vec3& v) {
        const float length = glm::length(v);
        return length > 1e-20f ? v / length : glm::vec3(0.0f);
    }
};

}  // namespace Tamsel::Engine
