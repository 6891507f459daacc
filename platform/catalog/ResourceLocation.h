// Where a piece of content is: its primary key, the address it loads from, its content
// type, the locations it depends on (an asset: the bundles it needs) and optional data
// (a bundle: its request options, which also compute how much is left to download).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tamsel::Catalog {

class ResourceManager;
struct ResourceLocation;

class LocationData {
public:
    virtual ~LocationData() = default;
};

// Data of a location that can tell how many bytes are still to download for it.
class BundleSizeData {
public:
    virtual ~BundleSizeData() = default;
    virtual int64_t ComputeSize(const ResourceLocation& location, ResourceManager& manager) const = 0;
};

// What a bundle location carries: the bundle's name, content hash and size.
class BundleRequestOptions : public LocationData, public BundleSizeData {
public:
    BundleRequestOptions(std::string bundleName, std::string hash, int64_t bundleSize)
        : BundleName(std::move(bundleName)), Hash(std::move(hash)), BundleSize(bundleSize) {}
    // The bundle's size unless it is cached already or loads from a local file.
    int64_t ComputeSize(const ResourceLocation& location, ResourceManager& manager) const override;

    std::string BundleName;
    std::string Hash;
    int64_t BundleSize;
};

enum class LocationKind { Asset, Bundle };

struct ResourceLocation {
    LocationKind Kind = LocationKind::Asset;
    std::string PrimaryKey;   // an asset's key; a bundle's name
    std::string InternalId;   // an asset's name in its bundle; a bundle's load address
    std::string ResourceType; // content type name (empty for bundles)
    std::vector<std::shared_ptr<ResourceLocation>> Dependencies;
    std::shared_ptr<LocationData> Data;
};

using LocationPtr = std::shared_ptr<ResourceLocation>;
using LocationList = std::vector<LocationPtr>;

}  // namespace Tamsel::Catalog
