// Lookups across the registered catalogs that let the loader choose among them: a
// preferred catalog first, all catalogs merged, an already-failed load for a key without
// a location, and the bytes a bundle still has to download.
//
// A locator id that is empty stands for none: no catalog has an empty id, so none matches.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/catalog/ContentCatalog.h"

namespace Tamsel::Common {

using LocationList = Catalog::LocationList;
using LocationPtr = Catalog::LocationPtr;

// The first location from the preferred locator for (key, type), else from the first other
// locator in registration order that has it; none for an empty key or a miss.
LocationPtr GetResourceLocationPreferred(const std::string& preferredLocatorId, const std::string& key,
                                         const std::string& type);
// Asks only the first locator whose id equals `targetResourceLocatorId`.
bool GetResourceLocations(const std::string& targetResourceLocatorId, const std::string& key, const std::string& type,
                          std::optional<LocationList>& locations);
// Asks every locator but those with the excluded id, in registration order; stops at the
// first hit with `useFirst`, else merges all hits without duplicates.
bool GetResourceLocationsExclude(const std::string& excludeResourceLocatorId, const std::string& key,
                                 const std::string& type, std::optional<LocationList>& locations, bool useFirst);
// Every locator, any content type, hits merged without duplicates.
bool GetResourceLocations(const std::string& key, std::optional<LocationList>& locations);

// A completed, failed operation whose error is the catalog's invalid-key error for the key
// and the requested type (a list's item type for a list).
template <class T>
Catalog::AsyncOperationHandle<T> GetExceptionHandle(const std::string& key) {
    auto& catalog = Catalog::ContentCatalog::Instance();
    return catalog.resourceManager().CreateCompletedOperationWithException<T>(
        T{}, Catalog::ContentCatalog::InvalidKeyError(key, Catalog::ContentTypeName<T>::Get()));
}

// Bytes still to download for a bundle location; 0 when cached, local, without size data,
// or when there is no location.
int64_t GetBundleDownloadSize(const LocationPtr& bundleLoc);

}  // namespace Tamsel::Common
