/*
 * Finds the screen rectangle by recursing up the parents, stopping at the first one without a
 * UIRect.
 */
#include "platform/ui/UIRect.h"

#include "platform/engine/GameObject.h"

namespace Tamsel::UI {

Rect UIRect::screenRect() const {
    Rect parentRect;
    auto go = gameObject();
    if (auto parent = go ? go->transform().parent() : nullptr) {
        if (auto parentRectTransform = parent->GetComponent<UIRect>()) parentRect = parentRectTransform->screenRect();
    }
    // Parent at x 100, 200 wide, anchor 0.5, offset 10: the pivot lands at 210. With width 50 and
    // pivot 0.5, the left edge is 185.
    const glm::vec2 pivotPoint =
        parentRect.min() + anchor * glm::vec2(parentRect.width, parentRect.height) + anchoredPosition;
    const glm::vec2 origin = pivotPoint - pivot * size;
    return {origin.x, origin.y, size.x, size.y};
}

}  // namespace Tamsel::UI
