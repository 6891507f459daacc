// The Body stages: where a virtual camera stands relative to what it follows.
#pragma once

#include <glm/vec3.hpp>

#include "platform/vcam/CameraStage.h"
#include "platform/vcam/InputAxis.h"

namespace Tamsel::Vcam {

// Keeps the follow target at a point of the screen, cameraDistance in front of the camera,
// without turning the camera. (screenX, screenY) is that point in parts of the screen from
// the bottom-left; (0.5, 0.5) is the centre.
class FramingFollow : public CameraStage {
public:
    static constexpr Stage kStage = Stage::Body;
    ~FramingFollow() override;

    float cameraDistance = 10.0f;
    glm::vec3 trackedObjectOffset{0.0f};  // in the target's own axes
    float screenX = 0.5f;
    float screenY = 0.5f;

    Stage stage() const override { return kStage; }
    void MutateCameraState(VirtualCameraBase& vcam, CameraState& state, float deltaTime) override;
};

// Stands behind the follow target's shoulder and looks where the target looks: from the
// target, along its turned axes, out by shoulderOffset (x mirrored by cameraSide, 0 left to
// 1 right), up by verticalArmLength, then back by cameraDistance.
class ThirdPersonFollow : public CameraStage {
public:
    static constexpr Stage kStage = Stage::Body;
    ~ThirdPersonFollow() override;

    glm::vec3 shoulderOffset{0.5f, -0.4f, 0.0f};
    float verticalArmLength = 0.4f;
    float cameraSide = 1.0f;
    float cameraDistance = 2.0f;

    Stage stage() const override { return kStage; }
    void MutateCameraState(VirtualCameraBase& vcam, CameraState& state, float deltaTime) override;
};

// Circles the follow target at followOffset, turned about the up axis by the heading axis
// (degrees; the input-axis provider's axis 0 when there is one). With bindToTarget the
// heading counts from the target's own heading.
class OrbitalFollow : public CameraStage {
public:
    static constexpr Stage kStage = Stage::Body;
    OrbitalFollow();
    ~OrbitalFollow() override;

    glm::vec3 followOffset{0.0f, 0.0f, -10.0f};
    InputAxis headingAxis;
    bool bindToTarget = false;

    Stage stage() const override { return kStage; }
    void MutateCameraState(VirtualCameraBase& vcam, CameraState& state, float deltaTime) override;
};

}  // namespace Tamsel::Vcam
