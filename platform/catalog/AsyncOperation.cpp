#include "platform/catalog/AsyncOperation.h"

#include <chrono>
#include <exception>
#include <thread>

#include "platform/web/MainLoopHook.h"
#include "platform/web/WebClient.h"

namespace Tamsel::Catalog {

const char* AsyncOperationStatusName(AsyncOperationStatus status) {
    switch (status) {
        case AsyncOperationStatus::None: return "None";
        case AsyncOperationStatus::Succeeded: return "Succeeded";
        case AsyncOperationStatus::Failed: return "Failed";
    }
    return "None";
}

float DownloadStatus::Percent() const {
    if (IsDone) return 1.0f;
    if (TotalBytes <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(DownloadedBytes) / static_cast<double>(TotalBytes));
}

float AsyncOperationBase::PercentComplete() const {
    if (IsDone()) return 1.0f;
    if (!downloadSource_) return 0.0f;
    const auto status = downloadSource_();
    return status.TotalBytes > 0 ? status.Percent() : 0.0f;
}

DownloadStatus AsyncOperationBase::GetDownloadStatus() const {
    DownloadStatus status;
    if (downloadSource_ && valid_) status = downloadSource_();
    status.IsDone = IsDone();
    return status;
}

void AsyncOperationBase::AddCompleted(Callback callback) {
    if (!callback || !valid_) return;
    callbacks_.push_back(std::move(callback));
    if (IsDone()) OperationRunner::Instance().Run(shared_from_this());
}

void AsyncOperationBase::WaitForCompletion() {
    auto self = shared_from_this();  // a callback may drop the last outside reference
    const bool doneBefore = IsDone();
    while (valid_ && !IsDone()) {
        Web::WebClient::Instance().Pump();
        Tick();  // the step that completes the operation also runs its callbacks
        if (valid_ && !IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Complete already: the callbacks waiting for the next frame run now.
    if (doneBefore && valid_) Tick();
}

void AsyncOperationBase::Finish(AsyncOperationStatus status, std::string error) {
    if (IsDone()) return;
    status_ = status;
    error_ = std::move(error);
}

void AsyncOperationBase::Release() {
    if (!valid_) return;
    valid_ = false;
    callbacks_.clear();
    if (!inStep_) step_ = nullptr;  // a running step is dropped by Tick once it returns
    DropResult();
    if (auto releaser = std::move(releaser_)) releaser();
}

bool AsyncOperationBase::Tick() {
    if (valid_ && !IsDone() && step_) {
        // The step keeps its state in its own captures, so it runs in place. A step that
        // throws fails its operation once; left to the frame loop it would throw every frame.
        inStep_ = true;
        try {
            step_(*this);
        } catch (const std::exception& e) {
            Fail("Operation " + debugName_ + " failed: " + e.what());
        }
        inStep_ = false;
    }
    if (!valid_ || IsDone()) step_ = nullptr;
    if (!valid_) return true;
    if (!IsDone()) return false;
    auto self = shared_from_this();  // a callback may drop the last outside reference
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& callback : callbacks) {
        if (!valid_) break;  // released by an earlier callback
        callback(*this);
    }
    return callbacks_.empty();  // callbacks added meanwhile run on the next frame
}

struct OperationRunner::Hook {
    Web::MainLoopHook loop;
};

OperationRunner& OperationRunner::Instance() {
    static OperationRunner runner;
    return runner;
}

OperationRunner::OperationRunner() : hook_(std::make_shared<Hook>(Hook{Web::MainLoopHook([this] { Tick(); })})) {}

void OperationRunner::Run(const OperationPtr& operation) {
    for (const auto& running : running_) {
        if (running == operation) return;
    }
    running_.push_back(operation);
    hook_->loop.Ensure();
}

void OperationRunner::Tick() {
    hook_->loop.Ensure();
    const auto snapshot = running_;
    for (const auto& operation : snapshot) {
        if (held_ && held_(*operation)) continue;
        if (operation->Tick()) std::erase(running_, operation);
    }
}

}  // namespace Tamsel::Catalog
