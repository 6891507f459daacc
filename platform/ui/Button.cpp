/*
 * Passes left clicks on to the listeners while the widget is interactable.
 */
#include "platform/ui/Button.h"

namespace Tamsel::UI {

void Button::OnPointerClick(PointerData& pointerData) {
    if (pointerData.button != PointerButton::Left || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace Tamsel::UI
