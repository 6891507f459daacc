// One object found under a screen point.
#pragma once

#include <glm/vec2.hpp>
#include <memory>

#include "platform/engine/GameObject.h"

namespace Tamsel::UI {

enum class HitSource { None, Visual, Collider };

struct PointerHit {
    std::weak_ptr<Tamsel::Engine::GameObject> gameObject;
    HitSource source = HitSource::None;
    float distance = 0;  // from the camera, for hits on 3-D objects
    glm::vec2 screenPosition{0, 0};

    bool isValid() const { return Tamsel::Engine::IsAlive(gameObject); }
};

}  // namespace Tamsel::UI
