/*
 * Keeps two independent flags, pointer inside and left button down, from the pointer handlers, and
 * derives the selection state from them on request.
 */
#include "platform/ui/Selectable.h"

namespace Tamsel::UI {

// The order of the tests is the priority: a pressed widget stays Pressed after the pointer leaves
// it, because exit clears only the inside flag.
SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button == InputButton::Left) pointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button == InputButton::Left) pointerDown_ = false;
}

void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }

void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }

}  // namespace Tamsel::UI
