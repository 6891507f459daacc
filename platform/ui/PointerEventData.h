// What the event system knows about one pointer (a touch, or the mouse), handed to every
// pointer handler. One object per pointer lives as long as the event system does.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/GameObject.h"
#include "platform/ui/RaycastResult.h"

namespace Tamsel::UI {

enum class InputButton { Left, Right, Middle };

class PointerEventData {
public:
    using ObjectRef = std::weak_ptr<Tamsel::Engine::GameObject>;

    int pointerId = 0;
    InputButton button = InputButton::Left;
    glm::vec2 position{0, 0};
    glm::vec2 delta{0, 0};       // movement since the previous event of this pointer
    glm::vec2 pressPosition{0, 0};
    float clickTime = 0;         // unscaled time of the last press
    int clickCount = 0;          // presses in quick succession
    bool eligibleForClick = false;
    bool dragging = false;
    bool pressed = false;        // the pointer is down

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    ObjectRef pointerEnter;      // innermost object the pointer is over
    ObjectRef pointerPress;      // object that took the press (and gets up and click)
    ObjectRef rawPointerPress;   // object hit by the press, whether or not it handles it
    ObjectRef pointerDrag;       // object that takes the drag
    std::vector<ObjectRef> hovered;  // every object the pointer has entered and not left

    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

}  // namespace Tamsel::UI
