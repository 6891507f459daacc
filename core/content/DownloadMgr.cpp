/*
 * Finds the bundles behind a list of content keys, adds up the bytes they still need and starts
 * their downloads. Size goes from keys to locations to the bundles these depend on, and lists
 * those with bytes outstanding. Shared entries sit in BundleDict under the bundle name, so handles
 * that ask for the same bundle watch one download; its completion takes the entry out again, and a
 * later sizing makes a new one. Progress is not stored but summed from the entries' operations at
 * each query.
 */
#include "core/content/DownloadMgr.h"

#include <cstdio>
#include <optional>
#include <set>

#include "core/content/ResourceLocationExtensions.h"
#include "core/log/UnityLogHelper.h"

namespace Tamsel::Common {

using Catalog::AsyncOperationStatus;

int64_t BundleDownloadHandle::CurrentDownload() const {
    int64_t sum = 0;
    for (const auto& info : infoList) {
        // An entry without an operation has not been started and counts as zero bytes.
        if (info->handle) sum = Catalog::AddByteCounts(sum, info->handle->GetDownloadStatus().DownloadedBytes);
    }
    return sum;
}

float BundleDownloadHandle::Percent() const {
    // With nothing to download the progress is complete, which also keeps the division below from
    // having a zero divisor.
    if (TotalBytes == 0) return 1.0f;
    return static_cast<float>(static_cast<double>(CurrentDownload()) / static_cast<double>(TotalBytes));
}

std::string BundleDownloadHandle::MegaBytes(int64_t bytes) const {
    int digits = 1;
    // The digits follow the letter: "F2" gives 2, while a lone "F" keeps the default of 1.
    if (precision.size() > 1 && (precision[0] == 'F' || precision[0] == 'f')) digits = std::atoi(precision.c_str() + 1);
    // Megabytes here are 1024 * 1024 bytes, so 1572864 bytes print as "1.5" with one digit.
    const float megabytes = static_cast<float>(bytes) * (1.0f / 1048576.0f);
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, static_cast<double>(megabytes));
    return text;
}

std::string BundleDownloadHandle::TotalMBytes() const { return MegaBytes(TotalBytes); }
std::string BundleDownloadHandle::CurrentMBytes() const { return MegaBytes(CurrentDownload()); }

bool BundleDownloadHandle::IsDone() const {
    for (const auto& info : infoList) {
        if (!info->handle || !info->handle->IsDone()) return false;
    }
    return true;
}

bool BundleDownloadHandle::HasError() const {
    for (const auto& info : infoList) {
        // One failed bundle is enough, even while others are still running.
        if (info->handle && info->handle->Status() == AsyncOperationStatus::Failed) return true;
    }
    return false;
}

std::shared_ptr<BundleDownloadHandle> DownloadMgr::Size(const std::vector<std::string>& keyList, bool shareEntries) {
    auto handle = std::make_shared<BundleDownloadHandle>();
    // Every location of every key, each once, in order of first appearance.
    LocationList locations;
    // Locations are told apart by object identity, but bundles by name, since different location
    // objects may name the same bundle.
    std::set<const Catalog::ResourceLocation*> seen;
    for (const auto& key : keyList) {
        std::optional<LocationList> found;
        if (!GetResourceLocations(key, found)) continue;
        for (const auto& location : *found) {
            if (seen.insert(location.get()).second) locations.push_back(location);
        }
    }
    // Their bundles, each once by name, in order of first appearance.
    LocationList bundles;
    std::set<std::string> taken;
    for (const auto& location : locations) {
        for (const auto& dependency : location->Dependencies) {
            if (taken.insert(dependency->PrimaryKey).second) bundles.push_back(dependency);
        }
    }
    for (const auto& bundle : bundles) {
        const int64_t size = GetBundleDownloadSize(bundle);
        // A bundle with nothing left to fetch gets no entry, so a fully downloaded set yields an
        // empty list and a total of 0.
        if (size <= 0) continue;
        std::shared_ptr<BundleInfos> info;
        if (shareEntries) {
            // The reference points into the map, so filling an empty slot registers the new entry.
            // An entry found there keeps its own bundleSize, while the total below takes the size
            // just measured.
            auto& registered = BundleDict[bundle->PrimaryKey];
            if (!registered) registered = std::make_shared<BundleInfos>(bundle->PrimaryKey, size);
            info = registered;
        } else {
            info = std::make_shared<BundleInfos>(bundle->PrimaryKey, size);
        }
        handle->infoList.push_back(info);
        handle->TotalBytes = Catalog::AddByteCounts(handle->TotalBytes, size);
    }
    return handle;
}

std::shared_ptr<BundleDownloadHandle> DownloadMgr::GreateDownloadBundleInfo(const std::vector<std::string>& keyList) {
    return Size(keyList, true);
}

std::shared_ptr<BundleDownloadHandle> DownloadMgr::GreateDownloadBundleInfo_PreDownload(
    const std::vector<std::string>& keyList) {
    return Size(keyList, false);
}

bool DownloadMgr::IsNeedDownload(const std::vector<std::string>& keyList) {
    // This sizing uses the shared table, so the entries it registers are the ones a later
    // DownloadBundle picks up.
    return GreateDownloadBundleInfo(keyList)->TotalBytes > 0;
}

std::shared_ptr<BundleDownloadHandle> DownloadMgr::DownloadBundle(const std::vector<std::string>& keyList) {
    auto handle = GreateDownloadBundleInfo(keyList);
    for (const auto& info : handle->infoList) {
        // A shared entry may have been started through an earlier handle; it stays in this
        // handle's list for progress but gets no second operation.
        if (info->isDownloading || info->isOver) continue;
        UnityLogHelper::Info(info->filename + ": " + std::to_string(info->bundleSize));
        info->handle = Catalog::ContentCatalog::Instance().DownloadDependenciesAsync({info->filename}, false);
        // The entry owns its operation, so a callback owning the entry would close a cycle of
        // shared pointers.
        std::weak_ptr<BundleInfos> weak = info;
        info->handle->AddCompleted([weak](Catalog::AsyncOperationBase& op) {
            auto entry = weak.lock();
            if (!entry) return;
            entry->isOver = true;
            entry->isSuccess = op.Status() == AsyncOperationStatus::Succeeded;
            // The download may end after the manager is gone, so its existence is checked before
            // the table is touched.
            if (Exist()) {
                auto& dict = Instance().BundleDict;
                // The entry is compared as well as the name, so that another entry registered
                // under the same name stays.
                if (auto it = dict.find(entry->filename); it != dict.end() && it->second == entry) dict.erase(it);
            }
            UnityLogHelper::Info(entry->filename + " download over, is success: " + (entry->isSuccess ? "True" : "False"));
        });
        info->isDownloading = true;
    }
    return handle;
}

}  // namespace Tamsel::Common
