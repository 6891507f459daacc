// Sizing and downloading the bundles that content keys need, with progress for display.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/singleton/Singleton.h"
#include "platform/catalog/AsyncOperation.h"

namespace Tamsel::Common {

// One bundle to download.
class BundleInfos {
public:
    BundleInfos(std::string filename, int64_t bundleSize) : filename(std::move(filename)), bundleSize(bundleSize) {}

    std::string filename;   // the bundle's name in the catalog
    int64_t bundleSize;     // bytes still to download when it was sized
    Catalog::AsyncOperationHandle<std::vector<std::string>> handle;  // none until downloading
    bool isOver = false;
    bool isSuccess = false;
    bool isDownloading = false;
};

// The bundles of one sizing, with their progress.
class BundleDownloadHandle {
public:
    std::vector<std::shared_ptr<BundleInfos>> infoList;
    std::string precision = "F1";
    int64_t TotalBytes = 0;

    int64_t CurrentDownload() const;
    float Percent() const;
    std::string TotalMBytes() const;
    std::string CurrentMBytes() const;
    // Every listed bundle's download has ended (true for none; an entry never started is not done).
    bool IsDone() const;
    bool HasError() const;
    void SetPointCount(int count) { precision = "F" + std::to_string(count); }

private:
    std::string MegaBytes(int64_t bytes) const;
};

class DownloadMgr : public Singleton<DownloadMgr> {
public:
    // Sizes the keys' bundles, sharing entries that are registered (in flight) already.
    std::shared_ptr<BundleDownloadHandle> GreateDownloadBundleInfo(const std::vector<std::string>& keyList);
    // Sizes the keys' bundles with fresh entries, leaving the in-flight table alone.
    std::shared_ptr<BundleDownloadHandle> GreateDownloadBundleInfo_PreDownload(const std::vector<std::string>& keyList);
    // Sizes and starts a download for each listed bundle not yet downloading.
    std::shared_ptr<BundleDownloadHandle> DownloadBundle(const std::vector<std::string>& keyList);
    bool IsNeedDownload(const std::vector<std::string>& keyList);

    std::map<std::string, std::shared_ptr<BundleInfos>> BundleDict;

private:
    friend class Singleton<DownloadMgr>;
    DownloadMgr() = default;
    std::shared_ptr<BundleDownloadHandle> Size(const std::vector<std::string>& keyList, bool shareEntries);
};

}  // namespace Tamsel::Common
