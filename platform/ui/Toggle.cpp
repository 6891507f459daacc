#include "platform/ui/Toggle.h"

namespace Tamsel::UI {

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn_ = value;
    if (graphic) graphic->set_enabled(value);
}

void Toggle::set_isOn(bool value) {
    if (isOn_ == value) return;
    SetIsOnWithoutNotify(value);
    onValueChanged.Invoke(value);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left || !IsInteractable()) return;
    set_isOn(!isOn_);
}

}  // namespace Tamsel::UI
