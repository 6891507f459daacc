// The Aim stages: where a virtual camera looks.
#pragma once

#include <glm/vec3.hpp>

#include "platform/vcam/CameraStage.h"
#include "platform/vcam/InputAxis.h"

namespace Tamsel::Vcam {

// Point of view: the camera looks where two axes say, in degrees: the vertical axis turns it
// down (up for negative values), the horizontal one about the up axis. The input-axis
// provider's axes 0 and 1 drive them when there is one. The vertical input is inverted, so
// moving a finger up turns the view up.
class PovAim : public CameraStage {
public:
    static constexpr Stage kStage = Stage::Aim;
    PovAim();
    ~PovAim() override;

    InputAxis verticalAxis;
    InputAxis horizontalAxis;

    Stage stage() const override { return kStage; }
    void MutateCameraState(VirtualCameraBase& vcam, CameraState& state, float deltaTime) override;
};

// Looks straight at the look-at target (plus an offset in the target's own axes).
class LookAtAim : public CameraStage {
public:
    static constexpr Stage kStage = Stage::Aim;
    ~LookAtAim() override;

    glm::vec3 trackedObjectOffset{0.0f};

    Stage stage() const override { return kStage; }
    void MutateCameraState(VirtualCameraBase& vcam, CameraState& state, float deltaTime) override;
};

}  // namespace Tamsel::Vcam
