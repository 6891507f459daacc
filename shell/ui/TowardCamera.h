// A name label that faces the camera and keeps its size on screen: after the animation step of
// each frame, while it has the camera's transform, it turns its forward axis against the
// camera's, scales itself by its depth d in the camera's space to (0.2 d, 0.2 d, 1) and sits
// 0.03 d above its base position. The depth is read before the raise of this frame, so it
// includes the raise of the frame before.
#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace Tamsel {

class TowardCamera : public Engine::Component {
public:
    std::shared_ptr<Engine::Transform> camT;  // none at first
    glm::vec3 position{0.0f};                 // the base position in world space

    void SetCamera(std::shared_ptr<Engine::Transform> towardCamT) { camT = std::move(towardCamT); }
    void InitPosition(const glm::vec3& basePosition) { position = basePosition; }

protected:
    void Awake() override;
    void LateUpdate() override;
};

}  // namespace Tamsel
