/*
 * Answers location lookups by walking the catalog's locators in registration order, either asking
 * one by id or merging several. The functions with an optional out parameter clear it first and
 * fill it only on a hit, so a false result leaves it empty. The preferred lookup chains two of
 * them.
 */
#include "core/content/ResourceLocationExtensions.h"

#include <set>

namespace Tamsel::Common {

using Catalog::ContentCatalog;

bool GetResourceLocations(const std::string& targetResourceLocatorId, const std::string& key, const std::string& type,
                          std::optional<LocationList>& locations) {
    locations.reset();
    for (const auto& locator : ContentCatalog::Instance().ResourceLocators()) {
        // The first locator with this id decides: if it misses, the search ends with false, even
        // if a later locator has the same id.
        if (locator->LocatorId() != targetResourceLocatorId) continue;
        LocationList found;
        if (!locator->Locate(key, type, found)) return false;
        locations = std::move(found);
        return true;
    }
    return false;
}

bool GetResourceLocationsExclude(const std::string& excludeResourceLocatorId, const std::string& key,
                                 const std::string& type, std::optional<LocationList>& locations, bool useFirst) {
    locations.reset();
    std::set<const Catalog::ResourceLocation*> seen;
    for (const auto& locator : ContentCatalog::Instance().ResourceLocators()) {
        if (locator->LocatorId() == excludeResourceLocatorId) continue;
        LocationList found;
        if (!locator->Locate(key, type, found)) continue;
        // The list is created at the first hit, which lets has_value() report whether any locator
        // answered.
        if (!locations) locations.emplace();
        for (const auto& location : found) {
            // Duplicates are judged by object address, not content, and the first occurrence keeps
            // its place: hits {a, b} then {b, c} give a, b, c.
            if (seen.insert(location.get()).second) locations->push_back(location);
        }
        if (useFirst) break;
    }
    return locations.has_value();
}

LocationPtr GetResourceLocationPreferred(const std::string& preferredLocatorId, const std::string& key,
                                         const std::string& type) {
    if (key.empty()) return nullptr;
    std::optional<LocationList> locations;
    if (GetResourceLocations(preferredLocatorId, key, type, locations)) return locations->front();
    // The preferred locator has already missed, so it is skipped here.
    if (GetResourceLocationsExclude(preferredLocatorId, key, type, locations, true)) return locations->front();
    return nullptr;
}

bool GetResourceLocations(const std::string& key, std::optional<LocationList>& locations) {
    locations.reset();
    LocationList found;
    if (!ContentCatalog::Instance().Locate(key, "", found)) return false;
    locations = std::move(found);
    return true;
}

int64_t GetBundleDownloadSize(const LocationPtr& bundleLoc) {
    if (!bundleLoc) return 0;
    // The cast gives null both for absent data and for data of another type, so either case counts
    // as 0 bytes.
    const auto* sizeData = dynamic_cast<const Catalog::BundleSizeData*>(bundleLoc->Data.get());
    if (!sizeData) return 0;
    return sizeData->ComputeSize(*bundleLoc, ContentCatalog::Instance().resourceManager());
}

}  // namespace Tamsel::Common
