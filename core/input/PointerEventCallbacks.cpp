/*
 * Forwards each pointer notification to its own callback through one helper that skips an unset
 * one. The handlers keep no state and check no order, so an end of drag is passed on even without
 * a begin.
 */
#include "core/input/PointerEventCallbacks.h"

namespace Tamsel::Common {
namespace {
void CallIfSet(const PointerCallback& callback, Tamsel::UI::PointerData& pointerData) {
    // The callback gets the caller's own data object, not a copy.
    if (callback) callback(pointerData);
}
}  // namespace

void PointerEventCallbacks::OnEndDrag(Tamsel::UI::PointerData& pointerData) { CallIfSet(onEndDrag, pointerData); }
void PointerEventCallbacks::OnBeginDrag(Tamsel::UI::PointerData& pointerData) { CallIfSet(onBeginDrag, pointerData); }
void PointerEventCallbacks::OnDrag(Tamsel::UI::PointerData& pointerData) { CallIfSet(onDrag, pointerData); }
void PointerEventCallbacks::OnPointerClick(Tamsel::UI::PointerData& pointerData) {
    CallIfSet(onPointerClick, pointerData);
}
void PointerEventCallbacks::OnPointerDown(Tamsel::UI::PointerData& pointerData) {
    CallIfSet(onPointerDown, pointerData);
}
void PointerEventCallbacks::OnPointerUp(Tamsel::UI::PointerData& pointerData) { CallIfSet(onPointerUp, pointerData); }

}  // namespace Tamsel::Common
