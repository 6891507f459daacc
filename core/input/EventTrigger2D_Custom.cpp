#include "core/input/EventTrigger2D_Custom.h"

#include "platform/engine/Time.h"

namespace Tamsel {
namespace {
void CallIfSet(const Tamsel::Common::Action& callback) {
    if (callback) callback();
}
}  // namespace

void EventTrigger2D_Custom::OnPointerDown(Tamsel::UI::PointerEventData& eventData) {
    EventTrigger::OnPointerDown(eventData);
    pointerDownTime = Tamsel::Engine::Time::time();
    dragHappened = false;
}

void EventTrigger2D_Custom::OnPointerUp(Tamsel::UI::PointerEventData& eventData) {
    EventTrigger::OnPointerUp(eventData);
    // Strictly within the threshold; a release without a pending press is no click.
    if (HasPendingPress() && Tamsel::Engine::Time::time() < pointerDownTime + ShortClickTimeThreshold()) {
        CallIfSet(onShortClickEvent);
        if (!dragHappened) CallIfSet(onShortClickNoDragEvent);
    }
    isPointerUp = true;
}

void EventTrigger2D_Custom::OnPointerClick(Tamsel::UI::PointerEventData& eventData) {
    EventTrigger::OnPointerClick(eventData);
    if (!dragHappened) CallIfSet(onClickNoDragEvent);
}

void EventTrigger2D_Custom::OnBeginDrag(Tamsel::UI::PointerEventData& eventData) {
    dragHappened = true;
    EventTrigger::OnBeginDrag(eventData);
}

void EventTrigger2D_Custom::Update() {
    // A press at game time 0 is pending too: only the -1 mark means no press.
    if (!isPressing && !isPointerUp && HasPendingPress() &&
        Tamsel::Engine::Time::time() > pointerDownTime + LongPressThreshold()) {
        isPressing = true;
        CallIfSet(onLongPressBeginEvent);
    }
    if (isPressing && !HasPendingPress()) {
        isPressing = false;
        CallIfSet(onLongPressEndEvent);
    }
}

void EventTrigger2D_Custom::LateUpdate() {
    if (!isPointerUp) return;
    pointerDownTime = kNoPress;
    dragHappened = false;
    isPointerUp = false;
}

}  // namespace Tamsel
