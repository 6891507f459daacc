// The process-wide content catalog: registered catalogs (locators) in registration order,
// lookups over them, and the asynchronous loads, instantiations, scene loads, downloads and
// catalog updates, each as an operation that completes on a later frame.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/catalog/AsyncOperation.h"
#include "platform/catalog/CatalogLimits.h"
#include "platform/catalog/ContentTypes.h"
#include "platform/catalog/DataAsset.h"
#include "platform/catalog/ResourceLocator.h"
#include "platform/catalog/ResourceManager.h"
#include "platform/engine/Scene.h"

namespace Tamsel::Engine {
class GameObject;
}

namespace Tamsel::Catalog {

enum class UnloadSceneOptions { None, UnloadAllEmbeddedSceneObjects };

class ContentCatalog {
public:
    static ContentCatalog& Instance();
    // Drops every locator, hook, tracked load, running operation and open bundle (tests).
    static void ResetForTesting();

    ResourceManager& resourceManager() { return manager_; }
    // Seconds a catalog or hash-file request may take in all (default 30).
    void set_catalogTimeout(double seconds) { catalogTimeout_ = seconds; }
    // What a catalog may hold (CatalogLimits.h); applies to catalogs loaded or updated later.
    void set_catalogLimits(const CatalogLimits& limits) { catalogLimits_ = limits; }
    const CatalogLimits& catalogLimits() const { return catalogLimits_; }

    // --- catalogs
    const std::vector<std::shared_ptr<ResourceLocator>>& ResourceLocators() const { return locators_; }
    void AddResourceLocator(std::shared_ptr<ResourceLocator> locator);
    // Completes at once on the next frame: the registered catalogs are what there is.
    AsyncOperationHandle<bool> InitializeAsync();
    // Loads a catalog (remote or local) and registers it after the others; the result is
    // its locator. A catalog that cannot be read or is invalid fails and registers nothing.
    AsyncOperationHandle<std::shared_ptr<ResourceLocator>> LoadContentCatalogAsync(const std::string& address);
    // Ids of the catalogs whose companion hash file differs from the catalog in use.
    AsyncOperationHandle<std::vector<std::string>> CheckForCatalogUpdates();
    // Reloads the catalogs with those ids; all or none take effect.
    AsyncOperationHandle<std::vector<std::shared_ptr<ResourceLocator>>> UpdateCatalogs(const std::vector<std::string>& ids);

    // --- lookups
    // Every registered locator asked for (key, type); all hits merged without duplicates.
    bool Locate(const std::string& key, const std::string& type, LocationList& out) const;
    // The invalid-key error text of a key and type.
    static std::string InvalidKeyError(const std::string& key, const std::string& type);

    // --- loads
    template <class T>
    AsyncOperationHandle<std::shared_ptr<T>> LoadAssetAsync(const LocationPtr& location);
    AsyncOperationHandle<std::shared_ptr<Engine::GameObject>> InstantiateAsync(
        const LocationPtr& location, const std::shared_ptr<Engine::GameObject>& parent = nullptr,
        bool instantiateInWorldSpace = false, bool trackHandle = true);
    AsyncOperationHandle<SceneInstance> LoadSceneAsync(const LocationPtr& location, Engine::LoadSceneMode mode,
                                                       bool activateOnLoad = true, int priority = 100);
    AsyncOperationHandle<SceneInstance> UnloadSceneAsync(const AsyncOperationHandle<SceneInstance>& loaded,
                                                         UnloadSceneOptions options, bool autoReleaseHandle);

    // --- downloads
    AsyncOperationHandle<int64_t> GetDownloadSizeAsync(const std::vector<std::string>& keys);
    // Downloads the bundles the keys' content needs (the keys' locations merged as a union).
    AsyncOperationHandle<std::vector<std::string>> DownloadDependenciesAsync(const std::vector<std::string>& keys,
                                                                             bool autoReleaseHandle);

    // --- releases
    void Release(const OperationPtr& operation);
    // Releases the load that delivered this asset; false when no load of ours did.
    bool ReleaseAsset(const void* asset);
    bool ReleaseInstance(const OperationPtr& operation);
    // Destroys an instance made by InstantiateAsync with tracking; false for other objects.
    bool ReleaseInstance(const std::shared_ptr<Engine::GameObject>& instance);
    size_t trackedCount() const { return assets_.size() + instances_.size(); }

private:
    ContentCatalog() = default;
    void TrackAsset(const void* asset, const OperationPtr& operation) { assets_[asset] = operation; }
    LocationList LocateAll(const std::vector<std::string>& keys) const;
    void Clear();

    ResourceManager manager_;
    double catalogTimeout_ = 30;
    CatalogLimits catalogLimits_;
    std::vector<std::shared_ptr<ResourceLocator>> locators_;
    std::map<const void*, std::weak_ptr<AsyncOperationBase>> assets_;
    std::map<int, std::weak_ptr<AsyncOperationBase>> instances_;
};

template <class T>
AsyncOperationHandle<std::shared_ptr<T>> ContentCatalog::LoadAssetAsync(const LocationPtr& location) {
    if (!location) {
        return manager_.CreateCompletedOperationWithException<std::shared_ptr<T>>(
            nullptr, InvalidKeyError("", ContentTypeName<T>::Get()));
    }
    auto operation = std::make_shared<AsyncOperation<std::shared_ptr<T>>>(location->PrimaryKey);
    std::weak_ptr<AsyncOperation<std::shared_ptr<T>>> weak = operation;
    auto delivered = std::make_shared<const void*>(nullptr);  // the asset, for release by asset
    const std::string name = location->PrimaryKey;
    manager_.StartBundleLoad(
        operation, location,
        [this, weak, delivered, name](const std::string& bytes, std::string& error) {
            auto asset = MakeContent<T>(name, bytes, error);
            auto op = weak.lock();
            if (!asset || !op) return false;
            *delivered = asset.get();
            TrackAsset(asset.get(), op);
            op->SetResult(std::move(asset));
            return true;
        },
        [this, delivered] {
            if (*delivered) assets_.erase(*delivered);
        });
    return operation;
}

}  // namespace Tamsel::Catalog
