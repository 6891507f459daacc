/*
 * Brings bundles from an address to an opened archive in two stages. Fetch starts or joins a web
 * request, and Finish checks the body and writes it to the cache folder; Open then reads the
 * cached or local file, checks its hash again and parses it. Open does not download, so a remote
 * bundle must be fetched to its end first. Running downloads and opened archives are both tracked
 * by content hash, so two addresses with the same hash share them.
 */
#include "platform/catalog/BundleCache.h"

#include <algorithm>
#include <filesystem>

#include "platform/catalog/ContentPath.h"
#include "platform/catalog/Sha256.h"
#include "platform/web/WebRequest.h"

namespace Tamsel::Catalog {

int64_t BundleFetch::downloadedBytes() const {
    // Finish takes the request away, so a finished fetch answers from the count saved there.
    if (done_) return finalBytes_;
    return request_ ? request_->downloadedBytes() : 0;
}

std::string BundleCache::CachePath(const BundleRequestOptions& options) const {
    // The hash is checked to be 64 hex digits when the catalog is read: it cannot leave the folder.
    return JoinAddress(folder_, options.Hash + ".bundle");
}

bool BundleCache::IsCached(const BundleRequestOptions& options) const {
    std::error_code ec;
    // The hash is checked before a path is built from it. With the error code form, a file system
    // failure reads as "not cached" instead of throwing.
    return IsSha256Hex(options.Hash) && std::filesystem::is_regular_file(CachePath(options), ec);
}

int64_t BundleCache::DownloadSize(const std::string& address, const BundleRequestOptions& options) const {
    if (!IsRemoteAddress(address) || IsCached(options)) return 0;
    return options.BundleSize;
}

std::shared_ptr<BundleFetch> BundleCache::Fetch(const std::string& address, const BundleRequestOptions& options) {
    if (DownloadSize(address, options) == 0) {
        auto nothing = std::make_shared<BundleFetch>();
        nothing->bundleName_ = options.BundleName;
        nothing->done_ = nothing->ok_ = true;
        return nothing;
    }
    // Joining by hash gives a second caller the same fetch object, with the same progress and
    // outcome.
    if (auto it = downloading_.find(options.Hash); it != downloading_.end()) return it->second;

    auto fetch = std::make_shared<BundleFetch>();
    fetch->bundleName_ = options.BundleName;
    fetch->totalBytes_ = options.BundleSize;
    fetch->request_ = Web::WebRequest::Get(address);
    fetch->request_->set_timeout(downloadTimeout_);
    fetch->request_->set_maxResponseBytes(
        std::max<int64_t>(options.BundleSize, 1));  // a longer body fails as it passes
    // The fetch owns the request and the request owns this callback; a strong pointer here would
    // close a cycle and keep both alive.
    std::weak_ptr<BundleFetch> weak = fetch;
    fetch->request_->SetCompleted([this, weak, options](Web::WebRequest&) {
        if (auto f = weak.lock()) Finish(*f, options);
    });
    // Entered before Send, so that a completion arriving during Send finds the entry to erase.
    downloading_[options.Hash] = fetch;
    fetch->request_->Send();
    return fetch;
}

void BundleCache::Finish(BundleFetch& fetch, const BundleRequestOptions& options) {
    // Held locally to the end because `body` refers to text inside the request.
    auto request = std::move(fetch.request_);
    // This may drop the map's reference to the fetch; the callback's locked pointer keeps it alive
    // meanwhile.
    downloading_.erase(options.Hash);
    fetch.done_ = true;
    fetch.finalBytes_ = request->downloadedBytes();
    const std::string& body = request->text();
    std::string error;
    if (request->result() != Web::WebResult::Success) {
        error = request->error();
    } else if (static_cast<int64_t>(body.size()) != options.BundleSize || Sha256Hex(body) != options.Hash) {
        error = "downloaded bytes do not match the catalog (size or hash)";
    } else {
        std::string written;
        if (!WriteWholeFile(CachePath(options), body, written)) error = written;
    }
    fetch.ok_ = error.empty();
    if (!fetch.ok_) fetch.error_ = "Unable to download bundle " + options.BundleName + " from " + request->url() + ": " + error;
}

std::shared_ptr<BundleArchive> BundleCache::Open(const std::string& address, const BundleRequestOptions& options,
                                                 std::string& error) {
    if (auto it = open_.find(options.Hash); it != open_.end()) {
        // An expired entry falls through, and the file is read and checked anew.
        if (auto archive = it->second.lock()) return archive;
    }
    const bool remote = IsRemoteAddress(address);
    const std::string path = remote ? CachePath(options) : LocalPath(address);
    bool read = false;
    const std::string bytes = ReadWholeFile(path, read);
    if (!read) {
        error = "Unable to open bundle " + options.BundleName + ": cannot read " + path;
        return nullptr;
    }
    std::string why;
    // On a hash mismatch nothing is parsed and `why` stays empty, which selects the message below.
    auto archive = Sha256Hex(bytes) == options.Hash ? BundleArchive::Read(bytes, why) : nullptr;
    if (!archive) {
        if (why.empty()) why = "its bytes do not match the catalog hash";
        error = "Unable to open bundle " + options.BundleName + " at " + path + ": " + why;
        std::error_code ec;
        if (remote) std::filesystem::remove(path, ec);  // a bad cached copy downloads again
        return nullptr;
    }
    open_[options.Hash] = archive;
    return archive;
}

size_t BundleCache::openCount() const {
    size_t count = 0;
    // Expired entries stay in the map until the bundle is opened again or Clear runs, so the map's
    // size would count too many.
    for (const auto& [_, weak] : open_) count += weak.expired() ? 0 : 1;
    return count;
}

void BundleCache::Clear() {
    for (auto& [_, fetch] : downloading_) {
        if (fetch->request_) fetch->request_->Abort();
    }
    downloading_.clear();
    open_.clear();
}

}  // namespace Tamsel::Catalog
