/*
 * Builds and reads glm matrices, which are stored by column: columns 0 to 2 hold the scaled axes
 * and column 3 the translation.
 */
#include "platform/engine/Pose.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/engine/Rotation.h"

namespace Tamsel::Engine {

glm::mat4 TRS(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    glm::mat4 m = glm::mat4_cast(rotation);
    // Scaling whole columns equals rotation * scale, so the scale acts along the object's own
    // axes, before the turn.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(position, 1.0f);
    return m;
}

glm::mat4 ScaleMatrix(const glm::vec3& scale) {
    glm::mat4 m(1.0f);
    m[0][0] = scale.x;
    m[1][1] = scale.y;
    m[2][2] = scale.z;
    return m;
}

glm::vec3 MatrixPosition(const glm::mat4& matrix) { return glm::vec3(matrix[3]); }

glm::quat MatrixRotation(const glm::mat4& matrix) { return LookRotation(glm::vec3(matrix[2]), glm::vec3(matrix[1])); }

// A length has no sign, so a scale of -2 reads back as 2.
glm::vec3 MatrixScale(const glm::mat4& matrix) {
    return {glm::length(glm::vec3(matrix[0])), glm::length(glm::vec3(matrix[1])), glm::length(glm::vec3(matrix[2]))};
}

glm::vec3 MultiplyPoint(const glm::mat4& matrix, const glm::vec3& point) {
    // The w of 1 brings in the translation; the resulting w is dropped, not divided by.
    return glm::vec3(matrix * glm::vec4(point, 1.0f));
}

glm::vec3 MultiplyVector(const glm::mat4& matrix, const glm::vec3& vector) {
    // With w at 0 the translation column contributes nothing.
    return glm::vec3(matrix * glm::vec4(vector, 0.0f));
}

bool IsFinite(const glm::mat4& matrix) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            if (!std::isfinite(matrix[c][r])) return false;
        }
    }
    return true;
}

}  // namespace Tamsel::Engine
