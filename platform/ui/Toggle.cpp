/*
 * Keeps the state and the checkmark in step: clicks go through set_on, which notifies listeners
 * only on a real change, while SetOnQuietly notifies nobody.
 */
#include "platform/ui/Toggle.h"

namespace Tamsel::UI {

void Toggle::SetOnQuietly(bool value) {
    on_ = value;
    if (checkmark) checkmark->set_enabled(value);
}

void Toggle::set_on(bool value) {
    if (on_ == value) return;
    SetOnQuietly(value);
    onChanged.Invoke(value);
}

void Toggle::OnPointerClick(PointerData& pointerData) {
    if (pointerData.button != PointerButton::Left || !IsInteractable()) return;
    set_on(!on_);
}

}  // namespace Tamsel::UI
