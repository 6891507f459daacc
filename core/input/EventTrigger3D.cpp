#include "core/input/EventTrigger3D.h"

namespace Tamsel {

void EventTrigger3D::OnBeginDrag(Tamsel::UI::PointerEventData& eventData) {
    EventTrigger2D_Custom::OnBeginDrag(eventData);
    if (onDragBeginEvent) onDragBeginEvent(eventData);
}

void EventTrigger3D::OnDrag(Tamsel::UI::PointerEventData& eventData) {
    EventTrigger2D_Custom::OnDrag(eventData);
    if (onDragEvent) onDragEvent(eventData);
}

void EventTrigger3D::OnEndDrag(Tamsel::UI::PointerEventData& eventData) {
    EventTrigger2D_Custom::OnEndDrag(eventData);
    if (onDragEndEvent) onDragEndEvent(eventData);
}

}  // namespace Tamsel
