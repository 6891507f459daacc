// Screen-space geometry of the UI layer: points in pixels from the bottom-left corner.
#pragma once

#include <glm/vec2.hpp>

namespace Tamsel::UI {

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 center() const { return {x + width / 2, y + height / 2}; }
    // Edges included on the low side and excluded on the high side, so that two elements
    // side by side never both claim a point.
    bool Contains(glm::vec2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
};

}  // namespace Tamsel::UI
