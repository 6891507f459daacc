// Asynchronous catalog operations. An operation moves on once per frame on the main loop
// (never in the frame that started it), ends succeeded or failed with an error text, and
// calls its completion callbacks there. Releasing an operation gives back what it holds and
// makes it invalid: an invalid operation has no result.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"

namespace Tamsel::Catalog {

enum class AsyncOperationStatus { None, Succeeded, Failed };

const char* AsyncOperationStatusName(AsyncOperationStatus status);

struct DownloadStatus {
    int64_t TotalBytes = 0;
    int64_t DownloadedBytes = 0;
    bool IsDone = false;
    // Downloaded over total, 0 to 1; 1 once done. Before a download has learnt its total
    // (it starts on the next frame) nothing is done yet: 0.
    float Percent() const;
};

class AsyncOperationBase : public Engine::IYieldInstruction, public std::enable_shared_from_this<AsyncOperationBase> {
public:
    using Callback = std::function<void(AsyncOperationBase&)>;

    explicit AsyncOperationBase(std::string debugName) : debugName_(std::move(debugName)) {}

    AsyncOperationStatus Status() const { return status_; }
    bool IsDone() const { return status_ != AsyncOperationStatus::None; }
    bool IsValid() const { return valid_; }
    // The error of a failed operation; empty otherwise.
    const std::string& OperationException() const { return error_; }
    const std::string& DebugName() const { return debugName_; }
    float PercentComplete() const;
    DownloadStatus GetDownloadStatus() const;
    // Called once on the main loop when the operation completes; given to an operation that
    // is complete already, on the next frame. A released operation calls none.
    void AddCompleted(Callback callback);
    // Routines wait while the operation is valid and not done.
    bool keepWaiting() const override { return valid_ && !IsDone(); }
    // Blocks the calling (main) thread until the operation has completed: its transfers and
    // its work are moved on in place, and its completion callbacks have run when this
    // returns. A released operation returns at once. There is no time limit beyond the
    // transfers' own time-outs.
    void WaitForCompletion();

    // --- for the catalog's own providers
    // The operation's work, called once a frame until it completes.
    void SetStep(std::function<void(AsyncOperationBase&)> step) { step_ = std::move(step); }
    // What releasing gives back (bundles held, an instance made).
    void SetReleaser(std::function<void()> releaser) { releaser_ = std::move(releaser); }
    void SetDownloadStatusSource(std::function<DownloadStatus()> source) { downloadSource_ = std::move(source); }
    void Succeed() { Finish(AsyncOperationStatus::Succeeded, {}); }
    void Fail(std::string error) { Finish(AsyncOperationStatus::Failed, std::move(error)); }
    // Makes the operation invalid and runs its releaser once; later calls do nothing.
    void Release();
    // One frame's work; true once the operation needs no more frames.
    bool Tick();

protected:
    virtual void DropResult() {}

private:
    void Finish(AsyncOperationStatus status, std::string error);

    std::string debugName_;
    AsyncOperationStatus status_ = AsyncOperationStatus::None;
    bool valid_ = true;
    bool inStep_ = false;
    std::string error_;
    std::vector<Callback> callbacks_;
    std::function<void(AsyncOperationBase&)> step_;
    std::function<void()> releaser_;
    std::function<DownloadStatus()> downloadSource_;
};

template <class T>
class AsyncOperation : public AsyncOperationBase {
public:
    using AsyncOperationBase::AsyncOperationBase;
    // The result; the type's empty value when the operation failed or was released.
    T Result() const { return IsValid() && Status() == AsyncOperationStatus::Succeeded ? result_ : T{}; }
    // Waits on the calling thread (see AsyncOperationBase::WaitForCompletion), then the result.
    T WaitForCompletion() {
        AsyncOperationBase::WaitForCompletion();
        return Result();
    }
    void SetResult(T result) { result_ = std::move(result); }

protected:
    void DropResult() override { result_ = T{}; }

private:
    T result_{};
};

template <class T>
using AsyncOperationHandle = std::shared_ptr<AsyncOperation<T>>;
using OperationPtr = std::shared_ptr<AsyncOperationBase>;

// Moves the running operations on, once per frame from the main loop.
class OperationRunner {
public:
    static OperationRunner& Instance();
    void Run(const OperationPtr& operation);
    // One frame's work for every operation scheduled before this call.
    void Tick();
    size_t pendingCount() const { return running_.size(); }
    void Clear() { running_.clear(); }

    // Tests: while this answers true for an operation (by its debug name, a load's primary
    // key), the runner does not move it on, so loads complete on command and in any order;
    // letting go is answering false again. None (the default) holds nothing.
    using HoldRule = std::function<bool(const AsyncOperationBase&)>;
    void SetHoldForTesting(HoldRule held) { held_ = std::move(held); }

private:
    OperationRunner();
    std::vector<OperationPtr> running_;
    HoldRule held_;
    struct Hook;
    std::shared_ptr<Hook> hook_;
};

}  // namespace Tamsel::Catalog
