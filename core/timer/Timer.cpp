/*
 * The constructor takes a record from the current time module's content and arms it; the other
 * calls reach that record only while IsValid holds, and otherwise do nothing or return false or 0.
 */
#include "core/timer/Timer.h"

#include <utility>

#include "core/log/UnityLogHelper.h"
#include "core/timer/ModuleContext.h"

namespace Tamsel::Common {

Timer::Timer(float time, Action callback, TimeType type) {
    auto* module = ModuleContext::timeModule();
    auto content = module ? module->timerContent : nullptr;
    timer = content ? content->GetTimer() : nullptr;
    if (!timer) {
        UnityLogHelper::Error("Timer", "Timer: no module list is current (ModuleContext.currentModule), the timer is not made");
        return;
    }
    timer->Init(time, std::move(callback), type);
    isDestroy = false;
}

bool Timer::enable() const { return IsValid() && timer->enable; }

void Timer::set_enable(bool value) {
    if (IsValid()) timer->enable = value;
}

float Timer::Elapsed() const { return IsValid() ? timer->Elapsed() : 0.0f; }

void Timer::Reset(float time) {
    if (!IsValid()) return;
    timer->Reset(time);
    // Tick disables a record when it fires, so a fired timer needs this to run again.
    timer->enable = true;
}

void Timer::SetCallback(Action callback) {
    if (IsValid()) timer->SetCallback(std::move(callback));
}

void Timer::Destroy() {
    if (!IsValid()) return;
    isDestroy = true;
    // The handle lets go of the record first, since the pool may hand it to another timer.
    std::exchange(timer, nullptr)->Release();
}

}  // namespace Tamsel::Common
