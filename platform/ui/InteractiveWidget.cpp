/*
 * Records pointer notifications in two flags and derives the widget's state from them on request,
 * so no state is stored that could fall out of step.
 */
#include "platform/ui/InteractiveWidget.h"

namespace Tamsel::UI {

WidgetState InteractiveWidget::state() const {
    // The order sets the priority: a widget still held down reads Pressed even after the pointer
    // has left it.
    if (!IsInteractable()) return WidgetState::Disabled;
    if (pointerDown_) return WidgetState::Pressed;
    if (pointerInside_) return WidgetState::Highlighted;
    return WidgetState::Normal;
}

void InteractiveWidget::OnPointerDown(PointerData& pointerData) {
    if (pointerData.button == PointerButton::Left) pointerDown_ = true;
}

void InteractiveWidget::OnPointerUp(PointerData& pointerData) {
    if (pointerData.button == PointerButton::Left) pointerDown_ = false;
}

void InteractiveWidget::OnPointerEnter(PointerData&) { pointerInside_ = true; }

void InteractiveWidget::OnPointerExit(PointerData&) { pointerInside_ = false; }

}  // namespace Tamsel::UI
