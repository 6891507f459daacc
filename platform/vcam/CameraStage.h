// A stage of a plain virtual camera: a component on the camera's object that places it (Body)
// or turns it (Aim). The camera runs the first enabled stage of each kind on its object.
#pragma once

#include "platform/engine/Component.h"
#include "platform/vcam/CameraState.h"

namespace Tamsel::Vcam {

class VirtualCameraBase;

class CameraStage : public Engine::Component {
public:
    ~CameraStage() override;

    virtual Stage stage() const = 0;
    // Changes the state for this frame (a negative delta time: the camera has just become live).
    virtual void MutateCameraState(VirtualCameraBase& vcam, CameraState& state, float deltaTime) = 0;
};

}  // namespace Tamsel::Vcam
