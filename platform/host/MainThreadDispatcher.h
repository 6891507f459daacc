// The main-thread dispatcher: closures posted from any thread (the host's callback threads)
// run on the main loop, early in each frame, one at a time and in posting order, each inside
// the engine's exception boundary: a closure that throws is logged as an exception and the
// closures after it still run.
#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/web/MainLoopHook.h"

namespace Tamsel::Java {

class MainThreadDispatcher {
public:
    using Closure = std::function<void()>;

    static MainThreadDispatcher& Instance();

    // On the main thread: takes the calling thread as the main thread and hooks the current
    // engine's frame loop (again on each new engine). Without an engine the owner calls
    // RunPending by hand.
    void Attach();
    bool attached() const { return mainThread_.load() != std::thread::id(); }
    // Whether the caller is the thread Attach ran on.
    bool IsMainThread() const { return mainThread_.load() == std::this_thread::get_id(); }

    // Any thread. A closure posted many times (one shared object) is posted by reference.
    void Post(Closure closure);
    void Post(std::shared_ptr<const Closure> closure);

    // Runs the closures posted before this call, in posting order; those they post wait for
    // the next run. Returns how many ran.
    size_t RunPending();
    size_t PendingCount() const;

    // Drops the queue and forgets the main thread (tests only).
    void ResetForTesting();

private:
    MainThreadDispatcher();

    mutable std::mutex mutex_;
    std::deque<std::shared_ptr<const Closure>> queue_;
    std::atomic<std::thread::id> mainThread_{};
    Web::MainLoopHook hook_;
};

}  // namespace Tamsel::Java
