// Time-sliced routines on the engine's frame loop, written as C++ coroutines:
//
//   Routine Blink(Light& light) {
//       for (;;) { light.Toggle(); co_await WaitForSeconds(0.5f); }
//   }
//   component.StartCoroutine(Blink(light));
//
// StartCoroutine runs the routine at once up to its first wait. The engine resumes waiting
// routines after the components' Update step (end-of-frame waits after LateUpdate), never in
// the frame in which they began to wait.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace Tamsel::Engine {

// Something a routine can wait for: an operation that completes later.
class IYieldInstruction {
public:
    virtual ~IYieldInstruction() = default;
    virtual bool keepWaiting() const = 0;
};

enum class WaitPhase { Update, EndOfFrame };

// What a suspended routine waits for.
struct WaitCondition {
    std::function<bool()> ready;  // empty: ready on the next frame
    WaitPhase phase = WaitPhase::Update;
};

struct RoutineState;

class Routine {
public:
    struct promise_type {
        WaitCondition wait;
        std::exception_ptr error;
        std::weak_ptr<RoutineState> state;  // set once the engine schedules the routine

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

    // Waiting for another routine starts it on the same component and waits for its end.
    struct Awaiter;
    Awaiter operator co_await() &&;

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// Handle to a running routine, for StopCoroutine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}
    // True while the routine has neither finished nor been stopped.
    bool running() const;
    const std::weak_ptr<RoutineState>& state() const { return state_; }

private:
    std::weak_ptr<RoutineState> state_;
};

// Awaitable that records a wait condition in the routine's promise.
struct WaitAwaiter {
    WaitCondition condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) { handle.promise().wait = std::move(condition); }
    void await_resume() const noexcept {}
};

WaitAwaiter NextFrame();
WaitAwaiter WaitForEndOfFrame();
// Game time, scaled by the time scale.
WaitAwaiter WaitForSeconds(float seconds);
// Real time, unaffected by the time scale.
WaitAwaiter WaitForSecondsRealtime(float seconds);
WaitAwaiter WaitUntil(std::function<bool()> condition);
WaitAwaiter WaitWhile(std::function<bool()> condition);
// Waits while the operation says keepWaiting; an empty operation is waited for one frame.
WaitAwaiter WaitFor(std::shared_ptr<IYieldInstruction> operation);

struct Routine::Awaiter {
    Routine child;
    RoutineHandle started;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle parent);
    void await_resume() const noexcept {}
};

}  // namespace Tamsel::Engine
