#include "platform/catalog/ResourceLocator.h"

#include <limits>

#include "platform/catalog/ContentPath.h"
#include "platform/catalog/ContentTypes.h"

namespace Tamsel::Catalog {

ResourceLocator::ResourceLocator(const CatalogData& data, std::string address, std::string hash)
    : id_(data.locatorId.empty() ? address : data.locatorId), address_(std::move(address)), hash_(std::move(hash)) {
    Build(data);
}

void ResourceLocator::Replace(const CatalogData& data, std::string hash) {
    hash_ = std::move(hash);
    byKey_.clear();
    Build(data);
}

void ResourceLocator::Build(const CatalogData& data) {
    const std::string folder = AddressFolder(address_);
    LocationList bundles;
    for (const auto& bundle : data.bundles) {
        auto location = std::make_shared<ResourceLocation>();
        location->Kind = LocationKind::Bundle;
        location->PrimaryKey = bundle.name;
        location->InternalId = JoinAddress(folder, bundle.file);
        location->Data = std::make_shared<BundleRequestOptions>(bundle.name, bundle.hash, bundle.size);
        bundles.push_back(location);
        byKey_[bundle.name].push_back(location);  // a bundle is found by its name, untyped
    }
    // An asset needs its own bundle and, transitively, the bundles that one depends on; the
    // assets of one bundle share that list. The catalog was checked against its limits when
    // it was read, so the walk is not limited again here.
    std::vector<std::vector<size_t>> needed;
    std::string error;
    NeededBundles(data, std::numeric_limits<size_t>::max(), needed, error);
    std::map<std::string, size_t> indexOf;
    for (size_t i = 0; i < data.bundles.size(); ++i) indexOf.emplace(data.bundles[i].name, i);
    std::vector<SharedLocationList> shared(data.bundles.size());
    for (const auto& entry : data.entries) {
        auto bundle = indexOf.find(entry.bundle);
        if (bundle == indexOf.end()) continue;  // a checked catalog names only its own bundles
        SharedLocationList& list = shared[bundle->second];
        if (list.empty()) {
            LocationList made;
            for (size_t index : needed[bundle->second]) made.push_back(bundles[index]);
            list = SharedLocationList(std::move(made));
        }
        auto location = std::make_shared<ResourceLocation>();
        location->Kind = LocationKind::Asset;
        location->PrimaryKey = entry.key;
        location->InternalId = entry.key;
        location->ResourceType = entry.type;
        location->Dependencies = list;
        byKey_[entry.key].push_back(location);
        for (const auto& label : entry.labels) byKey_[label].push_back(location);
    }
}

bool ResourceLocator::Locate(const std::string& key, const std::string& type, LocationList& out) const {
    out.clear();
    auto it = byKey_.find(key);
    if (it == byKey_.end()) return false;
    for (const auto& location : it->second) {
        if (ContentTypeMatches(type, location->ResourceType)) out.push_back(location);
    }
    return !out.empty();
}

std::vector<std::string> ResourceLocator::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, _] : byKey_) keys.push_back(key);
    return keys;
}

}  // namespace Tamsel::Catalog
