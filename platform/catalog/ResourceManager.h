// The catalog's loading machinery: the location-rewrite hook, the bundle cache, and the
// providers that turn locations into running operations.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/catalog/AsyncOperation.h"
#include "platform/catalog/BundleCache.h"
#include "platform/catalog/ResourceLocation.h"

namespace Tamsel::Catalog {

class ResourceManager {
public:
    // Called before every load (and size query) of a location; returns the address to use.
    // Empty: the location's own address.
    std::function<std::string(const ResourceLocation&)> InternalIdTransformFunc;
    std::string TransformInternalId(const ResourceLocation& location) const;

    BundleCache& cache() { return cache_; }

    template <class T>
    AsyncOperationHandle<T> CreateCompletedOperation(T result, std::string debugName) {
        auto operation = std::make_shared<AsyncOperation<T>>(std::move(debugName));
        operation->SetResult(std::move(result));
        operation->Succeed();
        return operation;
    }
    template <class T>
    AsyncOperationHandle<T> CreateCompletedOperationWithException(T result, std::string error) {
        auto operation = std::make_shared<AsyncOperation<T>>("failed operation");
        operation->SetResult(std::move(result));
        operation->Fail(std::move(error));
        return operation;
    }

    // Runs `operation` to get the bytes of an asset location: its bundles are downloaded when
    // needed and opened (and held until release); then `use` gets the asset's bytes and
    // returns false, with an error, when it cannot make the asset from them.
    using BytesUser = std::function<bool(const std::string& bytes, std::string& error)>;
    void StartBundleLoad(const OperationPtr& operation, const LocationPtr& location, BytesUser use,
                         std::function<void()> onRelease = nullptr);
    // Downloads the bundles of the locations (each once); the result lists their names.
    AsyncOperationHandle<std::vector<std::string>> DownloadDependencies(const LocationList& locations);
    // Bytes still to download for the bundles of the locations (each bundle once).
    int64_t DownloadSize(const LocationList& locations);
    // Unique bundle locations needed by the locations (a bundle location needs itself), in
    // order of first appearance.
    static LocationList BundlesOf(const LocationList& locations);

    void Clear();

private:
    BundleCache cache_;
};

}  // namespace Tamsel::Catalog
