/*
 * Manages the ownership of coroutine frames and builds the conditions routines wait on. A wait
 * function returns an awaiter that stores its condition in the routine's promise when awaited.
 * Awaiting a Routine instead hands the child to the engine under the parent's owner and makes the
 * parent wait on the child's handle.
 */
#include "platform/engine/Routine.h"

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RoutineState.h"

namespace Tamsel::Engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    // Moving from or releasing a Routine empties its handle, so only the last holder destroys the
    // frame.
    if (handle_) handle_.destroy();
}

Routine::Awaiter Routine::operator co_await() && { return Awaiter{std::move(*this), {}}; }

void Routine::Awaiter::await_suspend(Routine::Handle parent) {
    auto state = parent.promise().state.lock();
    auto owner = state ? state->owner.lock() : nullptr;
    // With the owner gone no child starts; `started` stays empty and reads as not running, so the
    // parent's wait is already met.
    if (owner) started = Engine::Current().StartRoutine(owner, std::move(child));
    RoutineHandle child_handle = started;
    parent.promise().wait = {[child_handle] { return !child_handle.running(); }, WaitPhase::Update};
}

bool RoutineHandle::running() const {
    auto state = state_.lock();
    return state && !state->finished;
}

WaitAwaiter NextFrame() { return {}; }

WaitAwaiter WaitForEndOfFrame() { return {{nullptr, WaitPhase::EndOfFrame}}; }

WaitAwaiter WaitForSeconds(float seconds) {
    // The deadline is fixed when this is called, not when the result is awaited: 2 seconds asked
    // for at time 10 ends at 12.
    const double until = Engine::Current().time().time + seconds;
    return {{[until] { return Engine::Current().time().time >= until; }, WaitPhase::Update}};
}

WaitAwaiter WaitForSecondsRealtime(float seconds) {
    const double until = Engine::Current().time().realtimeSinceStartup + seconds;
    return {{[until] { return Engine::Current().time().realtimeSinceStartup >= until; }, WaitPhase::Update}};
}

WaitAwaiter WaitUntil(std::function<bool()> condition) { return {{std::move(condition), WaitPhase::Update}}; }

WaitAwaiter WaitWhile(std::function<bool()> condition) {
    return {{[c = std::move(condition)] { return !c(); }, WaitPhase::Update}};
}

WaitAwaiter WaitFor(std::shared_ptr<IYieldInstruction> operation) {
    if (!operation) return NextFrame();
    return {{[op = std::move(operation)] { return !op->keepWaiting(); }, WaitPhase::Update}};
}

}  // namespace Tamsel::Engine
