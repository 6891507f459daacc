/*
 * Runs the inherited drag handling first, then hands the pointer data to the matching callback, if
 * set.
 */
#include "core/input/EventTrigger3D.h"

namespace Tamsel {

void EventTrigger3D::OnBeginDrag(Tamsel::UI::PointerData& pointerData) {
    // This sets dragHappened, so the callback already sees the press as a drag.
    EventTrigger2D_Custom::OnBeginDrag(pointerData);
    if (onDragBeginEvent) onDragBeginEvent(pointerData);
}

void EventTrigger3D::OnDrag(Tamsel::UI::PointerData& pointerData) {
    EventTrigger2D_Custom::OnDrag(pointerData);
    if (onDragEvent) onDragEvent(pointerData);
}

void EventTrigger3D::OnEndDrag(Tamsel::UI::PointerData& pointerData) {
    EventTrigger2D_Custom::OnEndDrag(pointerData);
    if (onDragEndEvent) onDragEndEvent(pointerData);
}

}  // namespace Tamsel
