// The plain virtual camera: a lens and the stages on its own object (see CameraStage.h). Each
// update starts from its object's pose, lets the Body stage place it and the Aim stage turn
// it, and leaves its object at the result.
#pragma once

#include <memory>

#include "platform/vcam/CameraStage.h"
#include "platform/vcam/VirtualCameraBase.h"

namespace Tamsel::Vcam {

class VirtualCamera : public VirtualCameraBase {
public:
    ~VirtualCamera() override;

    LensSettings lens;

    // The first enabled stage of a kind on its object, or none.
    std::shared_ptr<CameraStage> GetStageComponent(Stage stage) const;
    template <class T>
    std::shared_ptr<T> GetStage() const {
        return std::dynamic_pointer_cast<T>(GetStageComponent(T::kStage));
    }

    void UpdateCameraState(const glm::vec3& worldUp, float deltaTime) override;
};

}  // namespace Tamsel::Vcam
