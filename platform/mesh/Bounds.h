// An axis-aligned box: a centre and half extents.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Tamsel::Engine {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }
    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }
    void Encapsulate(const glm::vec3& point);
    bool Contains(const glm::vec3& point) const;
    // The box around this one carried by `matrix`.
    Bounds Transformed(const glm::mat4& matrix) const;
};

}  // namespace Tamsel::Engine
