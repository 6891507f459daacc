/*
 * Finds content locations by key across the registered locators and runs the asynchronous work on
 * them: making objects, loading and unloading scenes, measuring and downloading bundles. Work that
 * needs bundle bytes goes to the manager, which gets callbacks to build the result and, for
 * instances, to undo it; other work is a step given to the operation runner. Two tables lead from
 * a loaded asset or a made object back to its operation through weak references, so they never
 * keep an operation alive, and a caller can release by object alone.
 */
#include "platform/catalog/ContentCatalog.h"

#include <set>

#include "platform/catalog/ObjectTemplate.h"
#include "platform/engine/Engine.h"

namespace Tamsel::Catalog {

ContentCatalog& ContentCatalog::Instance() {
    static ContentCatalog catalog;
    return catalog;
}

void ContentCatalog::ResetForTesting() { Instance().Clear(); }

void ContentCatalog::Clear() {
    // The runner goes first, because steps given to it capture this catalog and use its manager
    // and locators.
    OperationRunner::Instance().Clear();
    manager_.Clear();
    locators_.clear();
    assets_.clear();
    instances_.clear();
    catalogTimeout_ = 30;
    catalogLimits_ = CatalogLimits{};
}

void ContentCatalog::AddResourceLocator(std::shared_ptr<ResourceLocator> locator) {
    // Null is dropped here, so Locate can call every stored locator without a check.
    if (locator) locators_.push_back(std::move(locator));
}

AsyncOperationHandle<bool> ContentCatalog::InitializeAsync() {
    auto operation = std::make_shared<AsyncOperation<bool>>("initialize");
    operation->SetStep([](AsyncOperationBase& op) {
        static_cast<AsyncOperation<bool>&>(op).SetResult(true);
        op.Succeed();
    });
    OperationRunner::Instance().Run(operation);
    return operation;
}

// Merges the answers in registration order. Duplicates are recognised by location object, not by
// key: if one locator gives x, y and the next y, z, the result is x, y, z, while two separate
// locations with equal keys both stay.
bool ContentCatalog::Locate(const std::string& key, const std::string& type, LocationList& out) const {
    out.clear();
    std::set<const ResourceLocation*> seen;
    LocationList found;
    for (const auto& locator : locators_) {
        if (!locator->Locate(key, type, found)) continue;
        for (const auto& location : found) {
            if (seen.insert(location.get()).second) out.push_back(location);
        }
    }
    return !out.empty();
}

std::string ContentCatalog::InvalidKeyError(const std::string& key, const std::string& type) {
    return "Invalid key: no location for key '" + key + "' of type " + type + " in the registered catalogs";
}

// Keys without a location are skipped without an error, and a location reached through several
// keys appears once, so its bundles are not asked for twice.
LocationList ContentCatalog::LocateAll(const std::vector<std::string>& keys) const {
    LocationList all;
    std::set<const ResourceLocation*> seen;
    LocationList found;
    for (const auto& key : keys) {
        if (!Locate(key, "", found)) continue;
        for (const auto& location : found) {
            if (seen.insert(location.get()).second) all.push_back(location);
        }
    }
    return all;
}

AsyncOperationHandle<std::shared_ptr<Engine::GameObject>> ContentCatalog::InstantiateAsync(
    const LocationPtr& location, const std::shared_ptr<Engine::GameObject>& parent, bool, bool trackHandle) {
    using Result = std::shared_ptr<Engine::GameObject>;
    if (!location) return manager_.CreateCompletedOperationWithException<Result>(nullptr, InvalidKeyError("", "GameObject"));
    auto operation = std::make_shared<AsyncOperation<Result>>(location->PrimaryKey);
    // The load callback refers to its operation weakly, so the callback does not keep it alive; if
    // it is gone when the bytes arrive, the load fails before anything is made.
    std::weak_ptr<AsyncOperation<Result>> weak = operation;
    // A box shared by both callbacks: the load puts the new object in, the cleanup takes it out.
    auto made = std::make_shared<std::shared_ptr<Engine::GameObject>>();
    std::weak_ptr<Engine::GameObject> parentRef = parent;
    // An expired parent reference looks the same as no parent. This flag tells them apart, so an
    // object whose parent died during the load is refused instead of being made without one.
    const bool parented = static_cast<bool>(parent);
    const std::string key = location->PrimaryKey;
    manager_.StartBundleLoad(
        operation, location,
        [this, weak, made, parentRef, parented, trackHandle, key](const std::string& bytes, std::string& error) {
            TemplateContent objectTemplate;
            if (!TemplateContent::Parse(key, bytes, objectTemplate, error)) return false;
            auto parentObject = parentRef.lock();
            if (parented && !Engine::IsAlive(parentObject)) {
                error = "the parent was destroyed while loading";
                return false;
            }
            auto op = weak.lock();
            if (!op || !Engine::Engine::HasCurrent()) {
                error = "no engine is running";
                return false;
            }
            *made = objectTemplate.Instantiate(parentObject);
            // Only tracked instances can be released through their object; without the entry the
            // caller has to release the operation itself.
            if (trackHandle) instances_[(*made)->GetInstanceID()] = op;
            op->SetResult(*made);
            return true;
        },
        [this, made] {
            // Emptying the box makes a second run do nothing, as does a load that failed before
            // making an object.
            auto object = std::exchange(*made, nullptr);
            if (!object) return;
            instances_.erase(object->GetInstanceID());
            if (Engine::IsAlive(object) && Engine::Engine::HasCurrent()) Engine::Engine::Current().Destroy(object);
        });
    return operation;
}

AsyncOperationHandle<SceneInstance> ContentCatalog::LoadSceneAsync(const LocationPtr& location,
                                                                   Engine::LoadSceneMode mode, bool, int) {
    if (!location) return manager_.CreateCompletedOperationWithException<SceneInstance>({}, InvalidKeyError("", "SceneInstance"));
    auto operation = std::make_shared<AsyncOperation<SceneInstance>>(location->PrimaryKey);
    std::weak_ptr<AsyncOperation<SceneInstance>> weak = operation;
    manager_.StartBundleLoad(operation, location, [weak, mode](const std::string& bytes, std::string& error) {
        SceneTemplate scene;
        if (!SceneTemplate::Parse(bytes, scene, error)) return false;
        auto op = weak.lock();
        if (!op || !Engine::Engine::HasCurrent()) {
            error = "no engine is running";
            return false;
        }
        // The callback carries its own copy of the parsed scene, so it does not depend on this
        // function's local variable.
        auto loaded = Engine::Engine::Current().LoadScene(scene.name, mode, [scene](Engine::Scene&) {
            for (const auto& object : scene.objects) object.Instantiate(nullptr);
        });
        op->SetResult(SceneInstance{loaded});
        return true;
    });
    return operation;
}

AsyncOperationHandle<SceneInstance> ContentCatalog::UnloadSceneAsync(const AsyncOperationHandle<SceneInstance>& loaded,
                                                                     UnloadSceneOptions, bool autoReleaseHandle) {
    auto operation = std::make_shared<AsyncOperation<SceneInstance>>("unload scene");
    operation->SetStep([this, loaded, autoReleaseHandle](AsyncOperationBase& op) {
        // A null handle becomes an empty scene and fails in the check below, like a load that gave
        // no scene.
        const SceneInstance scene = loaded ? loaded->Result() : SceneInstance{};
        if (!scene.Scene || !Engine::Engine::HasCurrent()) return op.Fail("Unable to unload a scene that is not loaded");
        if (!Engine::Engine::Current().UnloadScene(scene.Scene)) {
            return op.Fail("Unable to unload scene " + scene.Scene->name());
        }
        static_cast<AsyncOperation<SceneInstance>&>(op).SetResult(scene);
        // Reached only after the scene was unloaded; on failure the load handle stays with the
        // caller.
        if (autoReleaseHandle) Release(loaded);
        op.Succeed();
    });
    OperationRunner::Instance().Run(operation);
    return operation;
}

AsyncOperationHandle<int64_t> ContentCatalog::GetDownloadSizeAsync(const std::vector<std::string>& keys) {
    auto operation = std::make_shared<AsyncOperation<int64_t>>("download size");
    // The keys are copied but looked up when the step runs, so a locator added in between counts.
    // DownloadDependenciesAsync looks them up at the call.
    operation->SetStep([this, keys](AsyncOperationBase& op) {
        static_cast<AsyncOperation<int64_t>&>(op).SetResult(manager_.DownloadSize(LocateAll(keys)));
        op.Succeed();
    });
    OperationRunner::Instance().Run(operation);
    return operation;
}

AsyncOperationHandle<std::vector<std::string>> ContentCatalog::DownloadDependenciesAsync(
    const std::vector<std::string>& keys, bool autoReleaseHandle) {
    auto operation = manager_.DownloadDependencies(LocateAll(keys));
    if (autoReleaseHandle) {
        // After the caller's own callbacks, which were added before the next frame.
        operation->AddCompleted([](AsyncOperationBase& op) {
            op.AddCompleted([](AsyncOperationBase& done) { done.Release(); });
        });
    }
    return operation;
}

void ContentCatalog::Release(const OperationPtr& operation) {
    if (operation) operation->Release();
}

// True only if the asset was known and its operation still existed. The entry goes either way, so
// a second call for the same pointer returns false unless it was entered again.
bool ContentCatalog::ReleaseAsset(const void* asset) {
    auto it = assets_.find(asset);
    if (it == assets_.end()) return false;
    auto operation = it->second.lock();
    assets_.erase(it);
    if (operation) operation->Release();
    return static_cast<bool>(operation);
}

bool ContentCatalog::ReleaseInstance(const OperationPtr& operation) {
    if (!operation || !operation->IsValid()) return false;
    operation->Release();
    return true;
}

// Works for live, tracked instances only; true means that an operation was found and released.
bool ContentCatalog::ReleaseInstance(const std::shared_ptr<Engine::GameObject>& instance) {
    if (!Engine::IsAlive(instance)) return false;
    auto it = instances_.find(instance->GetInstanceID());
    if (it == instances_.end()) return false;
    auto operation = it->second.lock();
    // Erased before the release, because the cleanup callback of InstantiateAsync erases the same
    // ID and would leave this iterator dangling. The locked pointer keeps the operation alive
    // through the call.
    instances_.erase(it);
    if (operation) operation->Release();
    return static_cast<bool>(operation);
}

}  // namespace Tamsel::Catalog
