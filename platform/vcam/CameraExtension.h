// An extension of a virtual camera: a component on the camera's object that hears after each
// stage of the camera's update and may change its state.
#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/vcam/CameraState.h"

namespace Tamsel::Vcam {

class VirtualCameraBase;

class CameraExtension : public Engine::Component {
public:
    ~CameraExtension() override;

    // The virtual camera on the same object, or none.
    std::shared_ptr<VirtualCameraBase> VirtualCamera() const;

    virtual void PostPipelineStageCallback(VirtualCameraBase& vcam, Stage stage, CameraState& state,
                                           float deltaTime) = 0;

protected:
    // Subclasses that override these call them first.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::weak_ptr<VirtualCameraBase> attached_;
};

}  // namespace Tamsel::Vcam
