/*
 * Starts instance loads, scene loads and scene unloads in the catalog and wraps each operation in
 * a LoadHandle. When an address has no location, an operation from GetExceptionHandle is used
 * instead, so the caller still gets a handle and hears of the outcome through the same completion
 * handler. That handler sets the flags before it calls back; for a handle released in the meantime
 * it only gives the operation back.
 */
#include "core/content/ResManager.h"

namespace Tamsel::Common {

using Catalog::AsyncOperationBase;
using Catalog::AsyncOperationStatus;
using Catalog::ContentCatalog;
using Catalog::SceneInstance;

std::string ResManager::LanguageAddress(const std::string& resName, const std::string& code) {
    static const std::string kPart = "Assets/UI/";
    const std::string replacement = "Assets/UI_" + code + "/";
    std::string out;
    size_t from = 0;
    for (size_t at; (at = resName.find(kPart, from)) != std::string::npos; from = at + kPart.size()) {
        // The stretch before the match is copied as it is, and the search goes on behind the match
        // in the source, so inserted text is not scanned again. With code "EN", "Assets/UI/a.png"
        // becomes "Assets/UI_EN/a.png".
        out.append(resName, from, at - from).append(replacement);
    }
    // Without a match, from is still 0 and the whole address is returned unchanged.
    return out.append(resName, from, std::string::npos);
}

bool ResManager::IsAssetExist(const std::string& key) const {
    std::optional<LocationList> locations;
    return GetResourceLocations(key, locations) && locations;
}

std::shared_ptr<LoadHandle<Engine::GameObject>> ResManager::LoadInstanceObjAsync(const std::string& resName,
                                                                                 std::function<void(GameObjectPtr)> success,
                                                                                 std::function<void()> fail) {
    LoadHandle<Engine::GameObject>::Operation operation;
    if (auto location = GetResourceLocationPreferred(CommonResourceLoactorId, resName, "GameObject")) {
        operation = ContentCatalog::Instance().InstantiateAsync(location, nullptr, false, true);
    } else {
        operation = GetExceptionHandle<GameObjectPtr>(resName);
        UnityLogHelper::Error(resName + " is valid.");
    }
    auto handle = std::make_shared<LoadHandle<Engine::GameObject>>(operation, resName, true);
    handle->success = std::move(success);
    handle->fail = std::move(fail);
    // Attached last, so both callbacks are in place whenever the handler runs. The true makes a
    // failed load release its handle before fail is called.
    AttachCompletion(handle, true);
    return handle;
}

void ResManager::AttachSceneCompletion(const std::shared_ptr<LoadHandle<SceneInstance>>& handle,
                                       std::string failureLine, std::function<void(bool)> report) {
    // Capturing the handle keeps it alive until the operation ends, even if the caller drops its
    // own pointer.
    handle->opHandle->AddCompleted([handle, failureLine = std::move(failureLine), report = std::move(report)](
                                       AsyncOperationBase& op) {
        handle->isComplete = true;
        // A Release before completion only set the flag, so the operation has to be given back
        // here; after this point Release does it itself.
        if (handle->isRelease) {
            handle->ReleaseOperation();
            return;
        }
        handle->isSuccess = op.Status() == AsyncOperationStatus::Succeeded;
        if (!handle->isSuccess) Engine::Console::LogError(failureLine + handle->resName);
        if (report) report(handle->isSuccess);
    });
}

std::shared_ptr<LoadHandle<SceneInstance>> ResManager::LoadSceneAsync(const std::string& sceneName,
                                                                      Engine::LoadSceneMode mode, SceneCallback callback) {
    LoadHandle<SceneInstance>::Operation operation;
    if (auto location = GetResourceLocationPreferred(CommonResourceLoactorId, sceneName, "SceneInstance")) {
        operation = ContentCatalog::Instance().LoadSceneAsync(location, mode, true, 100);
    } else {
        operation = GetExceptionHandle<SceneInstance>(sceneName);
    }
    auto handle = std::make_shared<LoadHandle<SceneInstance>>(operation, sceneName, false);
    // The callback runs on failure too, so it must check success before using the scene.
    AttachSceneCompletion(handle, "Failed to load SCENE ", [handle, callback = std::move(callback)](bool success) {
        if (callback) callback(success, handle->opHandle->Result());
    });
    return handle;
}

std::shared_ptr<LoadHandle<SceneInstance>> ResManager::UnLoadSceneAsync(
    const std::shared_ptr<LoadHandle<SceneInstance>>& loadedSceneHandle, Catalog::UnloadSceneOptions unloadOptions,
    bool autoReleaseHandle, std::function<void(bool)> callback) {
    std::string name;
    LoadHandle<SceneInstance>::Operation loaded;
    if (loadedSceneHandle) {
        // The name is read before the unload starts, because the failure line needs it afterwards.
        // For a released handle, result() logs an error.
        const SceneInstance scene = loadedSceneHandle->result();
        if (scene.Scene) name = scene.Scene->name();
        loaded = loadedSceneHandle->opHandle;
    }
    // Without a loaded handle the operation passed here is empty and the name stays blank. The new
    // handle tracks the unload alone; the flags of the loaded one are not changed here.
    auto operation = ContentCatalog::Instance().UnloadSceneAsync(loaded, unloadOptions, autoReleaseHandle);
    auto handle = std::make_shared<LoadHandle<SceneInstance>>(operation, name, false);
    AttachSceneCompletion(handle, "Failed to unLoad SCENE ", std::move(callback));
    return handle;
}

}  // namespace Tamsel::Common
