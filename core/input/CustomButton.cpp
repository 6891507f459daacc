#include "core/input/CustomButton.h"

namespace Tamsel::Common {
namespace {
// Over a copy: a callback may add or remove callbacks of the same list.
void CallAll(std::vector<Action> callbacks) {
    for (const auto& callback : callbacks) {
        if (callback) callback();
    }
}
}  // namespace

void CustomButton::OnPointerDown(Tamsel::UI::PointerData&) { CallAll(pointerDownCallback); }
void CustomButton::OnPointerUp(Tamsel::UI::PointerData&) { CallAll(pointerUpCallback); }
void CustomButton::OnPointerEnter(Tamsel::UI::PointerData&) { CallAll(pointerEnterCallback); }
void CustomButton::OnPointerExit(Tamsel::UI::PointerData&) { CallAll(pointerExitCallback); }

}  // namespace Tamsel::Common
