// One object found under a screen point.
#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "platform/engine/GameObject.h"

namespace Tamsel::UI {

enum class RaycastSource { None, Graphic, Physics };

struct RaycastResult {
    std::weak_ptr<Tamsel::Engine::GameObject> gameObject;
    RaycastSource source = RaycastSource::None;
    float distance = 0;  // from the camera, for hits on 3-D objects
    glm::vec2 screenPosition{0, 0};

    bool isValid() const { return Tamsel::Engine::IsAlive(gameObject); }
};

}  // namespace Tamsel::UI
