// One registered catalog: a text id and a lookup of (key or label, content type) to the
// locations that answer it. Updating a catalog replaces what the locator answers, in place.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/catalog/CatalogFile.h"
#include "platform/catalog/ResourceLocation.h"

namespace Tamsel::Catalog {

class ResourceLocator {
public:
    // `address` is where the catalog came from (its folder is the base of bundle files);
    // `hash` is the SHA-256 hex of its bytes.
    ResourceLocator(const CatalogData& data, std::string address, std::string hash);

    const std::string& LocatorId() const { return id_; }
    const std::string& catalogAddress() const { return address_; }
    const std::string& catalogHash() const { return hash_; }

    // Locations for a key or label of a matching type (empty type: any); false on a miss.
    bool Locate(const std::string& key, const std::string& type, LocationList& out) const;
    std::vector<std::string> Keys() const;

    // Takes the content of an updated catalog; the id stays.
    void Replace(const CatalogData& data, std::string hash);

private:
    void Build(const CatalogData& data);

    std::string id_;
    std::string address_;
    std::string hash_;
    std::map<std::string, LocationList> byKey_;
};

}  // namespace Tamsel::Catalog
