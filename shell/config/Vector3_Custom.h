// The three-component vector stored inside the configuration tables.
#pragma once

#include <string>

#include <glm/vec3.hpp>

namespace Tamsel {

struct Vector3_Custom {
    static constexpr const char* kClassName = "Vector3_Custom";

    float x = 0;
    float y = 0;
    float z = 0;

    // The engine's vector with the same values.
    glm::vec3 ToVector3() const { return {x, y, z}; }
    // "[x,y,z]" with each number in its default text ("[1,-0.5,2E-07]").
    std::string ToString() const;

    bool operator==(const Vector3_Custom&) const = default;
};

}  // namespace Tamsel
