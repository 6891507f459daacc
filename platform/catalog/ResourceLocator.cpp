#include "platform/catalog/ResourceLocator.h"

#include <functional>
#include <set>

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
    std::map<std::string, LocationPtr> bundles;
    std::map<std::string, const CatalogBundle*> byName;
    for (const auto& bundle : data.bundles) {
        auto location = std::make_shared<ResourceLocation>();
        location->Kind = LocationKind::Bundle;
        location->PrimaryKey = bundle.name;
        location->InternalId = JoinAddress(folder, bundle.file);
        location->Data = std::make_shared<BundleRequestOptions>(bundle.name, bundle.hash, bundle.size);
        bundles[bundle.name] = location;
        byName[bundle.name] = &bundle;
        byKey_[bundle.name].push_back(location);  // a bundle is found by its name, untyped
    }
    // An asset needs its own bundle and, transitively, the bundles that one depends on.
    auto bundlesFor = [&](const std::string& first) {
        LocationList out;
        std::set<std::string> seen;
        std::function<void(const std::string&)> add = [&](const std::string& name) {
            if (!seen.insert(name).second) return;
            out.push_back(bundles[name]);
            for (const auto& dependency : byName[name]->dependencies) add(dependency);
        };
        add(first);
        return out;
    };
    for (const auto& entry : data.entries) {
        auto location = std::make_shared<ResourceLocation>();
        location->Kind = LocationKind::Asset;
        location->PrimaryKey = entry.key;
        location->InternalId = entry.key;
        location->ResourceType = entry.type;
        location->Dependencies = bundlesFor(entry.bundle);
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
