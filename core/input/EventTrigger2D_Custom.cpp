#include "core/input/EventTrigger2D_Custom.h"

#include "platform/engine/Time.h"

namespace Tamsel {
namespace {
void CallIfSet(const Tamsel::Common::Action& callback) {
    if (callback) callback();
}
}  // namespace

void EventTrigger2D_Custom::OnPointerDown(Tamsel::UI::PointerData& pointerData) {
    PointerTrigger::OnPointerDown(pointerData);
    pointerDownTime = Tamsel::Engine::Time::time();
    dragHappened = false;
}

void EventTrigger2D_Custom::OnPointerUp(Tamsel::UI::PointerData& pointerData) {
    // The release is marked even when a reaction or a callback fails: otherwise the press
    // would stay pending and turn into a long press that never ends.
    struct MarkRelease {
        bool& isPointerUp;
        ~MarkRelease() { isPointerUp = true; }
    } markRelease{isPointerUp};
    PointerTrigger::OnPointerUp(pointerData);
    // Strictly within the threshold; a release without a pending press is no click.
    if (HasPendingPress() && Tamsel::Engine::Time::time() < pointerDownTime + ShortClickTimeThreshold()) {
        CallIfSet(onShortClickEvent);
        if (!dragHappened) CallIfSet(onShortClickNoDragEvent);
    }
}

void EventTrigger2D_Custom::OnPointerClick(Tamsel::UI::PointerData& pointerData) {
    PointerTrigger::OnPointerClick(pointerData);
    if (!dragHappened) CallIfSet(onClickNoDragEvent);
}

void EventTrigger2D_Custom::OnBeginDrag(Tamsel::UI::PointerData& pointerData) {
    dragHappened = true;
    PointerTrigger::OnBeginDrag(pointerData);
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
