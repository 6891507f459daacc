// A catalog made in code, for content the content builder has no file type for (window
// templates at ".prefab" addresses, sprite atlases, text sprite assets): one bundle of the
// given assets written into a folder of the test's own and registered with the catalog.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/catalog/BundleArchive.h"
#include "platform/catalog/ContentCatalog.h"
#include "platform/catalog/ResourceLocator.h"
#include "platform/catalog/Sha256.h"

namespace Tamsel::Testing {

struct HandMadeAsset {
    std::string key;
    std::string type;  // the content type name ("GameObject", "SpriteAtlas", ...)
    std::string bytes;
};

// Writes <folder>/<id>.bundle and registers a catalog "<folder>/catalog.json" of id `id`.
inline std::shared_ptr<Catalog::ResourceLocator> RegisterHandMadeCatalog(const std::string& folder,
                                                                         const std::string& id,
                                                                         const std::vector<HandMadeAsset>& assets) {
    std::map<std::string, std::string> entries;
    for (const auto& asset : assets) entries[asset.key] = asset.bytes;
    const std::string archive = Catalog::BundleArchive::Write(entries);
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/" + id + ".bundle", std::ios::binary) << archive;

    Catalog::CatalogData data;
    data.locatorId = id;
    data.bundles.push_back({id, id + ".bundle", Catalog::Sha256Hex(archive), static_cast<int64_t>(archive.size()), {}});
    for (const auto& asset : assets) data.entries.push_back({asset.key, asset.type, id, {}});
    auto locator = std::make_shared<Catalog::ResourceLocator>(data, folder + "/catalog.json", "hand-made");
    Catalog::ContentCatalog::Instance().AddResourceLocator(locator);
    return locator;
}

}  // namespace Tamsel::Testing
