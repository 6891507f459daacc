/*
 * Timer arms a record through Init, TimerContent ticks it each frame, and Release clears it before
 * it goes back.
 */
#include "core/timer/TimerInternal.h"

#include "core/timer/TimerContent.h"

namespace Tamsel::Common {

void TimerInternal::Init(float length, Action action, TimeType clock) {
    time = length;
    callback = std::move(action);
    type = clock;
    // Must follow the type assignment, as start is read from that clock; 0 keeps the length just
    // set.
    Reset(0);
    enable = true;
}

void TimerInternal::Reset(float length) {
    if (length > 0) time = length;
    start = ReadClock(type);
}

float TimerInternal::Elapsed() const {
    const float elapsed = ReadClock(type) - start;
    return elapsed < time ? elapsed : time;
}

void TimerInternal::Tick() {
    if (!enable) return;
    if (time <= ReadClock(type) - start) {
        // A copy: the callback may destroy this timer or replace its callback.
        const Action fire = callback;
        // Disabled before the call, so a callback that resets its Timer leaves it armed.
        enable = false;
        if (fire) fire();
    }
}

void TimerInternal::SetCallback(Action action) { callback = std::move(action); }

void TimerInternal::Release() {
    enable = false;
    callback = Action();
    if (auto owner = content.lock()) owner->ReleaseTimer(shared_from_this());
}

}  // namespace Tamsel::Common
