// A UI element that follows a 3-D object: on its first run it takes the scene's main camera;
// then each frame, while it has the object's transform, it puts the element at the object's
// screen point in that camera (x and y in pixels from the bottom-left corner, z the distance
// in front of the camera in world units). The element's pivot (its UIRect) moves to x, y; its
// transform takes the whole point.
#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"

namespace Tamsel {

class UIMountSceneGo : public Engine::Component {
public:
    std::shared_ptr<Render::Camera> cam;
    std::shared_ptr<Engine::Transform> mountT;  // none at first

    void SetMountGo(std::shared_ptr<Engine::Transform> mount) { mountT = std::move(mount); }

    // The screen point of a world position in the camera, over the camera's target (the
    // screen when it has none).
    static glm::vec3 WorldToScreenPoint(const Render::Camera& camera, const glm::vec3& world);

protected:
    void Start() override;
    void Update() override;
};

}  // namespace Tamsel
