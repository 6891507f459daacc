// Turns the raw pointer notifications of one flat UI element into gestures: a short click,
// a click without drag, a short click without drag, and the begin and end of a long press.
// Times are game time in seconds. The content's own trigger reactions still run from every
// handler.
//
// One press: down notes the time; up checks for a short click and marks the release; the
// per-frame step begins a long press once the press has lasted over LongPressThreshold; the
// late-frame step of the release frame clears the press, so a long press ends in the next
// frame's per-frame step.
//
// A press at game time 0, in the first frame, counts like any other: only the mark -1 means
// that no press is pending, so such a press can still become a short click or a long press.
// A release without a pending press is no click.
#pragma once

#include "platform/delegate/Delegate.h"
#include "platform/ui/PointerTrigger.h"

namespace Tamsel {

class EventTrigger2D_Custom : public Tamsel::UI::PointerTrigger {
public:
    Tamsel::Common::Action onShortClickEvent;        // released within ShortClickTimeThreshold
    Tamsel::Common::Action onClickNoDragEvent;       // clicked without a drag during the press
    Tamsel::Common::Action onShortClickNoDragEvent;  // released within the threshold, no drag
    Tamsel::Common::Action onLongPressBeginEvent;    // held longer than LongPressThreshold
    Tamsel::Common::Action onLongPressEndEvent;      // the long press has ended

    virtual float ShortClickTimeThreshold() const { return 1.0f; }
    virtual float LongPressThreshold() const { return 0.25f; }

    void OnPointerDown(Tamsel::UI::PointerData& pointerData) override;
    void OnPointerUp(Tamsel::UI::PointerData& pointerData) override;
    void OnPointerClick(Tamsel::UI::PointerData& pointerData) override;
    void OnBeginDrag(Tamsel::UI::PointerData& pointerData) override;

protected:
    void Update() override;
    // A subclass that overrides this calls it.
    void LateUpdate() override;

    static constexpr float kNoPress = -1;

    bool isPressing = false;           // a long press is in progress
    float pointerDownTime = kNoPress;  // game time of the pending press
    bool dragHappened = false;         // a drag began during the current press
    bool isPointerUp = false;          // released this frame, not yet cleared

private:
    bool HasPendingPress() const { return pointerDownTime >= 0; }
};

}  // namespace Tamsel
