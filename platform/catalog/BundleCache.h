// Bundles on disk and in memory. Remote bundles are downloaded once into the cache folder,
// under their content hash, and only after their size and hash have been checked; concurrent
// downloads of one bundle are shared. Opened bundles stay in memory while an operation holds
// them. A bundle whose bytes do not match its catalog hash is refused (and a bad cached copy
// is dropped, so it downloads again).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/catalog/BundleArchive.h"
#include "platform/catalog/ResourceLocation.h"

namespace Tamsel::Web {
class WebRequest;
}

namespace Tamsel::Catalog {

// One bundle download (or nothing to download, for a cached or local bundle).
class BundleFetch {
public:
    bool done() const { return done_; }
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    const std::string& bundleName() const { return bundleName_; }
    // Bytes this fetch has to download (0 when nothing) and has downloaded so far.
    int64_t totalBytes() const { return totalBytes_; }
    int64_t downloadedBytes() const;

private:
    friend class BundleCache;
    std::string bundleName_;
    std::shared_ptr<Web::WebRequest> request_;
    int64_t totalBytes_ = 0;
    int64_t finalBytes_ = 0;
    bool done_ = false;
    bool ok_ = false;
    std::string error_;
};

class BundleCache {
public:
    void SetFolder(std::string folder) { folder_ = std::move(folder); }
    const std::string& folder() const { return folder_; }
    // Total time-out of one bundle download in seconds; 0: the web client's default
    // (WebLimits::defaultTimeoutSeconds). A download is capped at the bundle's declared size.
    void set_downloadTimeout(double seconds) { downloadTimeout_ = seconds; }

    std::string CachePath(const BundleRequestOptions& options) const;
    bool IsCached(const BundleRequestOptions& options) const;
    // Bytes still to download for a bundle at `address`: 0 when local or cached.
    int64_t DownloadSize(const std::string& address, const BundleRequestOptions& options) const;
    // Starts (or joins) the download of a remote bundle that is not cached yet.
    std::shared_ptr<BundleFetch> Fetch(const std::string& address, const BundleRequestOptions& options);
    // The checked archive of a bundle that is cached or local; empty with an error otherwise.
    std::shared_ptr<BundleArchive> Open(const std::string& address, const BundleRequestOptions& options,
                                        std::string& error);
    size_t openCount() const;
    void Clear();

private:
    void Finish(BundleFetch& fetch, const BundleRequestOptions& options);

    std::string folder_;
    double downloadTimeout_ = 0;
    std::map<std::string, std::shared_ptr<BundleFetch>> downloading_;  // by hash
    std::map<std::string, std::weak_ptr<BundleArchive>> open_;         // by hash
};

}  // namespace Tamsel::Catalog
