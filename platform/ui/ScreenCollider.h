// Stand-in for a collider on a 3-D object. There is no physics here: the object's outline on
// screen is given as a rectangle, with the object's distance from the camera, and a
// ColliderPicker tests the pointer against it.
#pragma once

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/Geometry.h"

namespace Tamsel::UI {

class ScreenCollider : public Tamsel::Engine::Component {
public:
    Rect screenRect;
    float distance = 0;

    bool HitTest(glm::vec2 screenPoint) const { return isActiveAndEnabled() && screenRect.Contains(screenPoint); }
};

}  // namespace Tamsel::UI
