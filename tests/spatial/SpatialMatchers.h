// Comparisons of vectors, rotations and matrices within a tolerance, for the spatial tests.
#pragma once

#include <cmath>
#include <ostream>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

namespace glm {
// Lets tests compare vectors, rotations and matrices with a margin for rounding, and shows the
// differing values on failure. The printing functions stand in the glm namespace because
// GoogleTest looks them up by the argument's type, while the comparisons return an assertion
// result to hand to EXPECT_TRUE.
inline void PrintTo(const vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const quat& q, std::ostream* os) {
    *os << "quat(w " << q.w << ", " << q.x << ", " << q.y << ", " << q.z << ")";
}
}  // namespace glm

namespace Tamsel::Testing {

// Measures the straight distance, not each axis: 0.0001 off on all three axes is about 0.00017 and
// fails.
inline ::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not near ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// The same turn: q and -q are one rotation.
inline ::testing::AssertionResult SameRotation(const glm::quat& actual, const glm::quat& expected,
                                               float tolerance = 1e-4f) {
    const float d = std::fabs(glm::dot(glm::normalize(actual), glm::normalize(expected)));
    // d is the cosine of half the angle between the turns, so the default tolerance lets through
    // about 1.6 degrees.
    if (1.0f - d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "quat(w " << actual.w << ", " << actual.x << ", " << actual.y << ", "
                                         << actual.z << ") is not the turn quat(w " << expected.w << ", " << expected.x
                                         << ", " << expected.y << ", " << expected.z << ")";
}

inline ::testing::AssertionResult Near(const glm::mat4& actual, const glm::mat4& expected, float tolerance = 1e-4f) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            // glm indexes the column first, so the message names the column and then the row.
            if (std::fabs(actual[c][r] - expected[c][r]) > tolerance) {
                return ::testing::AssertionFailure()
                       << "element [" << c << "][" << r << "] is " << actual[c][r] << ", expected " << expected[c][r];
            }
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace Tamsel::Testing
