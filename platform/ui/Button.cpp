#include "platform/ui/Button.h"

namespace Tamsel::UI {

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace Tamsel::UI
