#include "core/input/PointerEventCallbacks.h"

namespace Tamsel::Common {
namespace {
void CallIfSet(const PointerCallback& callback, Tamsel::UI::PointerEventData& eventData) {
    if (callback) callback(eventData);
}
}  // namespace

void PointerEventCallbacks::OnEndDrag(Tamsel::UI::PointerEventData& eventData) { CallIfSet(onEndDrag, eventData); }
void PointerEventCallbacks::OnBeginDrag(Tamsel::UI::PointerEventData& eventData) { CallIfSet(onBeginDrag, eventData); }
void PointerEventCallbacks::OnDrag(Tamsel::UI::PointerEventData& eventData) { CallIfSet(onDrag, eventData); }
void PointerEventCallbacks::OnPointerClick(Tamsel::UI::PointerEventData& eventData) { CallIfSet(onPointerClick, eventData); }
void PointerEventCallbacks::OnPointerDown(Tamsel::UI::PointerEventData& eventData) { CallIfSet(onPointerDown, eventData); }
void PointerEventCallbacks::OnPointerUp(Tamsel::UI::PointerEventData& eventData) { CallIfSet(onPointerUp, eventData); }

}  // namespace Tamsel::Common
