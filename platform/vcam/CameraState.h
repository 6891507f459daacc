// What a virtual camera makes of a frame: the pose and lens the main camera takes while the
// virtual camera is live, and the blend of two such states.
#pragma once

#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Tamsel::Vcam {

struct LensSettings {
    float fieldOfView = 60.0f;  // vertical, degrees
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    static LensSettings Lerp(const LensSettings& a, const LensSettings& b, float t);
};

struct CameraState {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    LensSettings lens;

    // Positions and lenses in a straight line, rotations along the shorter arc.
    static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

// The steps of a virtual camera's frame, in order; extensions hear after each.
enum class Stage { Body, Aim, Noise, Finalize };

}  // namespace Tamsel::Vcam
