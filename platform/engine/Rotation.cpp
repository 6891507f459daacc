#include "platform/engine/Rotation.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "platform/engine/Mathf.h"

namespace Tamsel::Engine {
namespace {

// An angle in degrees wrapped into [0, 360); -0 and values that round to 360 read as 0.
float Wrap360(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0) wrapped += 360.0;
    float result = static_cast<float>(wrapped);
    if (result >= 360.0f || result == 0.0f) result = 0.0f;
    return result;
}

}  // namespace

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    const float length = glm::length(axis);
    if (length == 0.0f) return glm::quat(1, 0, 0, 0);
    return glm::angleAxis(degrees * Mathf::Deg2Rad, axis / length);
}

glm::quat Euler(const glm::vec3& degrees) {
    return AngleAxis(degrees.y, {0, 1, 0}) * AngleAxis(degrees.x, {1, 0, 0}) * AngleAxis(degrees.z, {0, 0, 1});
}

glm::vec3 EulerAngles(const glm::quat& rotation) {
    // Matrix elements of Y(y) * X(x) * Z(z), worked in double from the normalised quaternion:
    // m12 = -sin x, m02 = sin y cos x, m22 = cos y cos x, m10 = cos x sin z, m11 = cos x cos z.
    const double len = std::sqrt(double(rotation.w) * rotation.w + double(rotation.x) * rotation.x +
                                 double(rotation.y) * rotation.y + double(rotation.z) * rotation.z);
    if (len == 0.0) return glm::vec3(0.0f);
    const double w = rotation.w / len, x = rotation.x / len, y = rotation.y / len, z = rotation.z / len;
    const double m00 = 1 - 2 * (y * y + z * z), m01 = 2 * (x * y - w * z), m02 = 2 * (x * z + w * y);
    const double m10 = 2 * (x * y + w * z), m11 = 1 - 2 * (x * x + z * z), m12 = 2 * (y * z - w * x);
    const double m22 = 1 - 2 * (x * x + y * y);
    constexpr double kDeg = 180.0 / 3.14159265358979323846;
    const double cosX = std::sqrt(m10 * m10 + m11 * m11);
    double ex, ey, ez;
    if (cosX < 1e-5) {
        // x at +-90: y and z turn about one axis; z is taken as 0.
        ex = m12 < 0 ? 90.0 : -90.0;
        ez = 0.0;
        ey = m12 < 0 ? std::atan2(m01, m00) * kDeg : std::atan2(-m01, m00) * kDeg;
    } else {
        ex = std::atan2(-m12, cosX) * kDeg;
        ey = std::atan2(m02, m22) * kDeg;
        ez = std::atan2(m10, m11) * kDeg;
    }
    return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    if (glm::length(forward) == 0.0f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = glm::normalize(forward);
    glm::vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Up along forward: any right axis perpendicular to forward serves.
        r = glm::cross(std::fabs(f.y) < 0.999f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    if (glm::length(from) == 0.0f || glm::length(to) == 0.0f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 a = glm::normalize(from), b = glm::normalize(to);
    const float d = glm::dot(a, b);
    if (d >= 1.0f - 1e-6f) return glm::quat(1, 0, 0, 0);
    if (d <= -1.0f + 1e-6f) {
        // Opposite: half a turn about any axis perpendicular to `from`.
        glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), a);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(glm::vec3(0, 1, 0), a);
        return glm::angleAxis(Mathf::PI, glm::normalize(axis));
    }
    const glm::vec3 c = glm::cross(a, b);
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

float Angle(const glm::quat& a, const glm::quat& b) {
    const float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return d >= 1.0f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

}  // namespace Tamsel::Engine
