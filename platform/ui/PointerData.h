// What the pointer router knows about one pointer (a touch, or the mouse), handed to every
// pointer handler. One object per pointer lives as long as the pointer router does.
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/PointerHit.h"

namespace Tamsel::UI {

enum class PointerButton { Left, Right, Middle };

class PointerData {
public:
    using ObjectRef = std::weak_ptr<Tamsel::Engine::GameObject>;

    int pointerId = 0;
    PointerButton button = PointerButton::Left;
    glm::vec2 position{0, 0};
    glm::vec2 delta{0, 0};  // movement since the previous event of this pointer
    glm::vec2 pressPosition{0, 0};
    float pressTime = 0;  // unscaled time of the last press
    int pressCount = 0;   // presses in quick succession
    bool clickPending = false;
    bool dragging = false;
    bool pressed = false;  // the pointer is down

    PointerHit currentHit;
    PointerHit pressHit;

    ObjectRef hoverTarget;                  // innermost object the pointer is over
    ObjectRef pressTarget;                  // object that took the press (and gets up and click)
    ObjectRef rawPressTarget;               // object hit by the press, whether or not it handles it
    ObjectRef dragTarget;                   // object that takes the drag
    std::vector<ObjectRef> hoveredObjects;  // every object the pointer has entered and not left

    bool moved() const { return delta.x != 0 || delta.y != 0; }
};

}  // namespace Tamsel::UI
