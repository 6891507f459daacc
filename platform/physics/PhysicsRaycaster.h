// The pointer raycaster of a camera: put on an object with a camera, it lets the pointer
// router find the colliders under the pointer, along the camera's ray through the pointer
// from the near plane to the far plane, on the layers of both its event mask and the
// camera's culling mask.
#pragma once

#include <memory>

#include "platform/render/Camera.h"
#include "platform/ui/PointerRaycaster.h"

namespace Tamsel::Physics {

class PhysicsRaycaster : public UI::PointerRaycaster {
public:
    ~PhysicsRaycaster() override;

    int eventMask = -1;  // every layer
    // At most this many hits per pointer test; 0 for no limit.
    int maxRayIntersections = 0;

    // The camera on the same object, or none.
    std::shared_ptr<Render::Camera> eventCamera() const;
    int finalEventMask() const;

    void Raycast(glm::vec2 screenPoint, std::vector<UI::PointerHit>& hits) const override;
    float eventCameraDepth() const override;
};

}  // namespace Tamsel::Physics
