/*
 * Collects closures in a locked queue and runs them in batches through the main loop hook bound in
 * the constructor. Attach has to come first, on the main thread, to record that thread and tie the
 * hook to the frame loop. Posting only appends, so a closure never runs inside Post.
 */
#include "platform/host/MainThreadDispatcher.h"

#include <exception>
#include <string>

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"

namespace Tamsel::Java {

namespace {
constexpr const char* kWhere = "  at MainThreadDispatcher posted closure";

void RunGuarded(const MainThreadDispatcher::Closure& closure) {
    if (Engine::Engine::HasCurrent()) {
        Engine::Engine::Current().Guard(kWhere, closure);
        return;
    }
    // Without a current engine there is no Guard to call, so the same rule is kept here: log the
    // exception and let the batch go on.
    try {
        closure();
    } catch (const std::exception& e) {
        Engine::Console::LogException(e.what(), kWhere);
    } catch (...) {
        Engine::Console::LogException("unknown exception", kWhere);
    }
}
}  // namespace

MainThreadDispatcher::MainThreadDispatcher() : hook_([this] { RunPending(); }) {}

MainThreadDispatcher& MainThreadDispatcher::Instance() {
    static MainThreadDispatcher dispatcher;
    return dispatcher;
}

void MainThreadDispatcher::Attach() {
    mainThread_.store(std::this_thread::get_id());
    hook_.Ensure();
}

void MainThreadDispatcher::Post(Closure closure) { Post(std::make_shared<const Closure>(std::move(closure))); }

void MainThreadDispatcher::Post(std::shared_ptr<const Closure> closure) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(closure));
}

size_t MainThreadDispatcher::RunPending() {
    std::deque<std::shared_ptr<const Closure>> batch;
    {
        // The lock covers only the swap. Closures run without it, so one that posts again does not
        // deadlock.
        std::lock_guard lock(mutex_);
        batch.swap(queue_);
    }
    for (const auto& closure : batch) RunGuarded(*closure);
    return batch.size();
}

size_t MainThreadDispatcher::PendingCount() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void MainThreadDispatcher::ResetForTesting() {
    std::lock_guard lock(mutex_);
    queue_.clear();
    mainThread_.store(std::thread::id());
}

}  // namespace Tamsel::Java
