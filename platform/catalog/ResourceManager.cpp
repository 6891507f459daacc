/*
 * Turns lists of locations into bundle downloads and opened archives. Loads, downloads and size
 * queries all reduce their locations to unique bundles with BundlesOf, rewrite the addresses with
 * TransformInternalId and pass them to the bundle cache. A load or download is an operation whose
 * step starts the fetches on its first run, returns unfinished while they run, then fails or
 * succeeds. The steps hold this manager by plain pointer, so it must outlive them.
 */
#include "platform/catalog/ResourceManager.h"

#include <set>

namespace Tamsel::Catalog {
namespace {

// Null when the location has no data or data of another type; the location keeps ownership.
const BundleRequestOptions* OptionsOf(const ResourceLocation& location) {
    return dynamic_cast<const BundleRequestOptions*>(location.Data.get());
}

// The downloads an operation waits for, and their progress.
struct Fetches {
    std::vector<std::shared_ptr<BundleFetch>> list;

    DownloadStatus Status() const {
        DownloadStatus status;
        for (const auto& fetch : list) {
            status.TotalBytes = AddByteCounts(status.TotalBytes, fetch->totalBytes());
            status.DownloadedBytes = AddByteCounts(status.DownloadedBytes, fetch->downloadedBytes());
        }
        return status;
    }
    // True once all ended; `error` is the first failure.
    bool Ended(std::string& error) const {
        // Waits for all before looking at failures, so an early failure does not end the operation
        // while other downloads run. `error` is written only on failure, so callers pass an empty
        // text and test it afterwards.
        for (const auto& fetch : list) {
            if (!fetch->done()) return false;
        }
        for (const auto& fetch : list) {
            if (!fetch->ok()) {
                error = fetch->error();
                break;
            }
        }
        return true;
    }
};

}  // namespace

int64_t BundleRequestOptions::ComputeSize(const ResourceLocation& location, ResourceManager& manager) const {
    return manager.cache().DownloadSize(manager.TransformInternalId(location), *this);
}

// The hook's answer is not kept: a load asks once for the fetch and again for the open, so the
// hook should answer alike both times.
std::string ResourceManager::TransformInternalId(const ResourceLocation& location) const {
    if (InternalIdTransformFunc) {
        std::string address = InternalIdTransformFunc(location);
        if (!address.empty()) return address;
    }
    return location.InternalId;
}

// Looks one level deep, so Dependencies must already list indirect bundles. Names decide what is a
// duplicate: assets needing [A, B] and [C, B] give A, B, C.
LocationList ResourceManager::BundlesOf(const LocationList& locations) {
    LocationList bundles;
    std::set<std::string> taken;
    for (const auto& location : locations) {
        if (location->Kind == LocationKind::Bundle && taken.insert(location->PrimaryKey).second) {
            bundles.push_back(location);  // a bundle located by its name needs itself
        }
        for (const auto& dependency : location->Dependencies) {
            if (dependency->Kind == LocationKind::Bundle && taken.insert(dependency->PrimaryKey).second) {
                bundles.push_back(dependency);
            }
        }
    }
    return bundles;
}

int64_t ResourceManager::DownloadSize(const LocationList& locations) {
    int64_t total = 0;
    for (const auto& bundle : BundlesOf(locations)) {
        // A bundle without request options adds nothing to the total.
        if (const auto* options = OptionsOf(*bundle))
            total = AddByteCounts(total, options->ComputeSize(*bundle, *this));
    }
    return total;
}

void ResourceManager::StartBundleLoad(const OperationPtr& operation, const LocationPtr& location, BytesUser use,
                                      std::function<void()> onRelease) {
    // Shared by the step, the status source and the releaser, so it lives as long as any of them.
    struct State {
        Fetches fetches;
        bool started = false;
        std::vector<std::shared_ptr<BundleArchive>> held;  // kept open until release
    };
    auto state = std::make_shared<State>();
    operation->SetDownloadStatusSource([state] { return state->fetches.Status(); });
    operation->SetReleaser([state, onRelease = std::move(onRelease)] {
        state->held.clear();
        if (onRelease) onRelease();
    });
    operation->SetStep([this, state, location, use = std::move(use)](AsyncOperationBase& op) {
        const LocationList bundles = BundlesOf({location});
        // The step can run many times before the fetches end; the flag keeps it from fetching
        // again.
        if (!state->started) {
            state->started = true;
            for (const auto& bundle : bundles) {
                const auto* options = OptionsOf(*bundle);
                // Not a failure yet: the open loop below reports this bundle once the started
                // fetches have ended.
                if (!options) continue;
                state->fetches.list.push_back(cache_.Fetch(TransformInternalId(*bundle), *options));
            }
        }
        std::string error;
        if (!state->fetches.Ended(error)) return;
        if (!error.empty()) return op.Fail(error);
        // With no bundles Ended is true straight away, and archives.front() below needs at least
        // one.
        if (bundles.empty()) return op.Fail("No bundle holds " + location->PrimaryKey);
        std::vector<std::shared_ptr<BundleArchive>> archives;
        for (const auto& bundle : bundles) {
            const auto* options = OptionsOf(*bundle);
            if (!options) return op.Fail("Bundle " + bundle->PrimaryKey + " has no request options");
            auto archive = cache_.Open(TransformInternalId(*bundle), *options, error);
            if (!archive) return op.Fail(error);
            archives.push_back(std::move(archive));
        }
        // Only the first archive is searched, so an asset's own bundle must head its Dependencies;
        // the others are just opened and held.
        const std::string* bytes = archives.front()->Find(location->InternalId);
        if (!bytes) return op.Fail("Bundle " + bundles.front()->PrimaryKey + " does not contain " + location->InternalId);
        if (!use(*bytes, error)) return op.Fail("Unable to load " + location->PrimaryKey + ": " + error);
        // Stored before Succeed, so the archives are already held when the operation reports
        // success; the failing returns above drop them with the local list.
        state->held = std::move(archives);
        op.Succeed();
    });
    OperationRunner::Instance().Run(operation);
}

AsyncOperationHandle<std::vector<std::string>> ResourceManager::DownloadDependencies(const LocationList& locations) {
    auto operation = std::make_shared<AsyncOperation<std::vector<std::string>>>("download dependencies");
    auto fetches = std::make_shared<Fetches>();
    operation->SetDownloadStatusSource([fetches] { return fetches->Status(); });
    auto bundles = BundlesOf(locations);
    bool started = false;
    operation->SetStep([this, fetches, bundles, started](AsyncOperationBase& op) mutable {
        if (!started) {
            started = true;
            for (const auto& bundle : bundles) {
                if (const auto* options = OptionsOf(*bundle)) {
                    fetches->list.push_back(cache_.Fetch(TransformInternalId(*bundle), *options));
                }
            }
        }
        std::string error;
        if (!fetches->Ended(error)) return;
        if (!error.empty()) return op.Fail(error);
        std::vector<std::string> names;
        // Lists a bundle without request options too, although nothing was fetched for it.
        for (const auto& bundle : bundles) names.push_back(bundle->PrimaryKey);
        static_cast<AsyncOperation<std::vector<std::string>>&>(op).SetResult(std::move(names));
        op.Succeed();
    });
    OperationRunner::Instance().Run(operation);
    return operation;
}

// With the hook gone, addresses are the locations' own again.
void ResourceManager::Clear() {
    InternalIdTransformFunc = nullptr;
    cache_.Clear();
}

}  // namespace Tamsel::Catalog
