// One load through the content loader: its catalog operation, the caller's callbacks and
// its release state. The caller owns the handle and releases it once; a release before the
// load completes calls no callback and gives the content back as it arrives.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/log/UnityLogHelper.h"
#include "platform/catalog/ContentCatalog.h"

namespace Tamsel::Common {

// What a load of T delivers: the asset object, or the scene instance for scenes.
template <class T>
struct LoadResult {
    using type = std::shared_ptr<T>;
};
template <>
struct LoadResult<Catalog::SceneInstance> {
    using type = Catalog::SceneInstance;
};

template <class T>
class LoadHandle {
public:
    using Result = typename LoadResult<T>::type;
    using Operation = Catalog::AsyncOperationHandle<Result>;

    LoadHandle(Operation opHandle, std::string resName, bool isInstance)
        : resName(std::move(resName)), isInstance(isInstance), opHandle(std::move(opHandle)) {}

    bool IsComplete() const { return isComplete; }
    bool IsRelease() const { return isRelease; }
    bool IsSuccess() const { return isSuccess; }
    float Progress() const { return opHandle ? opHandle->PercentComplete() : 0.0f; }
    const Operation& OpHandle() const { return opHandle; }
    // What a routine waits for: `co_await Engine::WaitFor(handle->Task());`.
    std::shared_ptr<Engine::IYieldInstruction> Task() const { return opHandle; }
    // False only for a completed, successful, unreleased load whose operation became invalid.
    bool IsValid() const {
        if (!(isComplete && isSuccess && !isRelease)) return true;
        return opHandle && opHandle->IsValid();
    }

    // The loaded content; none once released or failed (never a stale object).
    Result result() const {
        if (isRelease) UnityLogHelper::Error("Error::LoadHandle asset is release: " + resName);
        if (!opHandle || !opHandle->IsValid()) UnityLogHelper::Error("Error::LoadHandle asset is invalid: " + resName);
        return opHandle ? opHandle->Result() : Result{};
    }

    void Release() {
        if (isRelease) return;
        isRelease = true;
        if (!isComplete) return;  // the completion handler gives it back
        ReleaseOperation();
    }

    // Gives the operation back to the catalog (instance or asset release), when still valid.
    void ReleaseOperation() {
        if (!opHandle || !opHandle->IsValid()) return;
        auto& catalog = Catalog::ContentCatalog::Instance();
        if (isInstance) {
            catalog.ReleaseInstance(opHandle);
        } else {
            catalog.Release(opHandle);
        }
    }

    std::string resName;
    bool isInstance = false;
    bool isComplete = false;
    bool isSuccess = false;
    bool isRelease = false;
    Operation opHandle;
    std::function<void(Result)> success;
    std::function<void()> fail;
};

}  // namespace Tamsel::Common
