// The placement of a UI element: a rectangle hung at an anchor point of its parent's rectangle.
//
// The element's pivot (a fraction of its own size) sits at the parent's anchor point (a
// fraction of the parent's size) plus anchoredPosition. An element whose parent has no
// UIRect hangs from the screen origin.
#pragma once

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/Geometry.h"

namespace Tamsel::UI {

class UIRect : public Tamsel::Engine::Component {
public:
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0, 0};
    glm::vec2 size{100, 100};

    // The rectangle on screen, through every UIRect above this one.
    Rect screenRect() const;
};

}  // namespace Tamsel::UI
