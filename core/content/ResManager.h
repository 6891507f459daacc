// The content loader: the one road by which code loads assets, object-template instances
// and scenes from the catalogs. Every lookup prefers the common catalog
// (CommonResourceLoactorId); for a language other than "CN", sprites and textures are first
// looked up under their language-specific address ("Assets/UI/" -> "Assets/UI_EN/").
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "core/content/LoadHandle.h"
#include "core/content/ResourceLocationExtensions.h"
#include "core/singleton/Singleton.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"

namespace Tamsel::Common {

class ResManager : public Singleton<ResManager> {
public:
    using GameObjectPtr = std::shared_ptr<Engine::GameObject>;
    using SceneCallback = std::function<void(bool success, Catalog::SceneInstance scene)>;

    // Id of the preferred (common) catalog's locator; empty: none.
    static inline std::string CommonResourceLoactorId;

    static const std::string& Lang() { return lang; }
    static void set_Lang(std::string code) {
        lang = std::move(code);
        isDefaultLang = lang == "CN";
    }
    static bool IsDefaultLang() { return isDefaultLang; }

    template <class T>
    std::shared_ptr<LoadHandle<T>> LoadAssetAsync(const std::string& resName,
                                                  std::function<void(std::shared_ptr<T>)> success = nullptr,
                                                  std::function<void()> fail = nullptr);
    std::shared_ptr<LoadHandle<Engine::GameObject>> LoadInstanceObjAsync(const std::string& resName,
                                                                         std::function<void(GameObjectPtr)> success = nullptr,
                                                                         std::function<void()> fail = nullptr);
    std::shared_ptr<LoadHandle<Catalog::SceneInstance>> LoadSceneAsync(const std::string& sceneName,
                                                                       Engine::LoadSceneMode mode,
                                                                       SceneCallback callback = nullptr);
    std::shared_ptr<LoadHandle<Catalog::SceneInstance>> UnLoadSceneAsync(
        const std::shared_ptr<LoadHandle<Catalog::SceneInstance>>& loadedSceneHandle,
        Catalog::UnloadSceneOptions unloadOptions, bool autoReleaseHandle, std::function<void(bool)> callback = nullptr);

    void ReleaseInstance(const std::shared_ptr<LoadHandle<Engine::GameObject>>& handle) {
        if (handle) handle->Release();
    }
    void ReleaseInstance(const GameObjectPtr& go) {
        if (Engine::IsAlive(go)) Catalog::ContentCatalog::Instance().ReleaseInstance(go);
    }
    template <class T>
    void Release(const std::shared_ptr<LoadHandle<T>>& handle) {
        if (handle) handle->Release();
    }
    template <class T>
    void Release(const std::shared_ptr<T>& obj) {
        if (obj) Catalog::ContentCatalog::Instance().ReleaseAsset(obj.get());
    }

    // True when any registered catalog has a location for the key, of any type.
    bool IsAssetExist(const std::string& key) const;

    // Forms "Assets/UI_{lang}/" in place of every "Assets/UI/".
    static std::string LanguageAddress(const std::string& resName, const std::string& code);

private:
    friend class Singleton<ResManager>;
    ResManager() = default;

    // The completion of an asset or instance load; a failed instance load ends released.
    template <class T>
    static void AttachCompletion(const std::shared_ptr<LoadHandle<T>>& handle, bool releaseOnFailure);

    // The completion of a scene load or unload: the failure line, then the report.
    static void AttachSceneCompletion(const std::shared_ptr<LoadHandle<Catalog::SceneInstance>>& handle,
                                      std::string failureLine, std::function<void(bool)> report);

    static inline std::string lang = "CN";
    static inline bool isDefaultLang = true;
};

template <class T>
std::shared_ptr<LoadHandle<T>> ResManager::LoadAssetAsync(const std::string& resName,
                                                          std::function<void(std::shared_ptr<T>)> success,
                                                          std::function<void()> fail) {
    const std::string type = Catalog::ContentTypeName<T>::Get();
    constexpr bool kRedirected = std::is_same_v<T, Catalog::Sprite> || std::is_base_of_v<Catalog::Texture2D, T>;
    LocationPtr location;
    if (!isDefaultLang && kRedirected) {
        location = GetResourceLocationPreferred(CommonResourceLoactorId, LanguageAddress(resName, lang), type);
    }
    if (!location) location = GetResourceLocationPreferred(CommonResourceLoactorId, resName, type);

    typename LoadHandle<T>::Operation operation;
    if (location) {
        operation = Catalog::ContentCatalog::Instance().LoadAssetAsync<T>(location);
    } else {
        operation = GetExceptionHandle<std::shared_ptr<T>>(resName);
        UnityLogHelper::Error(resName + " is valid.");
    }
    auto handle = std::make_shared<LoadHandle<T>>(operation, resName, false);
    handle->success = std::move(success);
    handle->fail = std::move(fail);
    AttachCompletion(handle, false);
    return handle;
}

template <class T>
void ResManager::AttachCompletion(const std::shared_ptr<LoadHandle<T>>& handle, bool releaseOnFailure) {
    // The callback holds the handle, so a caller that drops it still gets its callbacks.
    handle->opHandle->AddCompleted([handle, releaseOnFailure](Catalog::AsyncOperationBase& op) {
        handle->isComplete = true;
        if (handle->isRelease) {
            handle->ReleaseOperation();
            return;
        }
        if (op.Status() == Catalog::AsyncOperationStatus::Succeeded) {
            handle->isSuccess = true;
            if (handle->success) handle->success(handle->opHandle->Result());
            return;
        }
        handle->isSuccess = false;
        if (releaseOnFailure) handle->Release();
        Engine::Console::LogError("Failed to load " + handle->resName);
        if (handle->fail) handle->fail();
    });
}

}  // namespace Tamsel::Common
