#include "platform/ui/ScrollView.h"

namespace Tamsel::UI {
namespace {
// Offset along one axis that keeps [lo, hi] covering [viewLo, viewHi] when it is larger,
// and inside it when it is smaller.
float AxisOffset(float lo, float hi, float viewLo, float viewHi) {
    if (hi - lo >= viewHi - viewLo) {
        if (lo > viewLo) return viewLo - lo;
        if (hi < viewHi) return viewHi - hi;
    } else {
        if (lo < viewLo) return viewLo - lo;
        if (hi > viewHi) return viewHi - hi;
    }
    return 0;
}
}  // namespace

std::shared_ptr<UIRect> ScrollView::viewRect() const { return viewport ? viewport : GetComponent<UIRect>(); }

void ScrollView::OnBeginDrag(PointerData& pointerData) {
    if (pointerData.button != PointerButton::Left || !isActiveAndEnabled() || !content) return;
    dragging_ = true;
    // From the press, so that the content stays under the finger through the drag threshold.
    pointerStart_ = pointerData.pressPosition;
    contentStart_ = content->anchoredPosition;
}

void ScrollView::OnDrag(PointerData& pointerData) {
    if (!dragging_ || pointerData.button != PointerButton::Left || !isActiveAndEnabled() || !content) return;
    glm::vec2 position = contentStart_ + (pointerData.position - pointerStart_);
    if (!horizontal) position.x = content->anchoredPosition.x;
    if (!vertical) position.y = content->anchoredPosition.y;
    if (movementType != MovementType::Unrestricted) position += BoundsOffset(position);
    PlaceContent(position);
}

void ScrollView::OnEndDrag(PointerData& pointerData) {
    if (pointerData.button == PointerButton::Left) dragging_ = false;
}

void ScrollView::PlaceContent(glm::vec2 position) {
    if (content) content->anchoredPosition = position;
}

glm::vec2 ScrollView::BoundsOffset(glm::vec2 position) const {
    auto view = viewRect();
    if (!view || !content) return {0, 0};
    // The content's rectangle moves one for one with its anchored position.
    Rect c = content->screenRect();
    c.x += position.x - content->anchoredPosition.x;
    c.y += position.y - content->anchoredPosition.y;
    const Rect v = view->screenRect();
    glm::vec2 offset{AxisOffset(c.x, c.x + c.width, v.x, v.x + v.width),
                     AxisOffset(c.y, c.y + c.height, v.y, v.y + v.height)};
    if (!horizontal) offset.x = 0;
    if (!vertical) offset.y = 0;
    return offset;
}

}  // namespace Tamsel::UI
