// Where a piece of content is: its primary key, the address it loads from, its content
// type, the locations it depends on (an asset: the bundles it needs) and optional data
// (a bundle: its request options, which also compute how much is left to download).
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Tamsel::Catalog {

class ResourceManager;
struct ResourceLocation;

// Two byte counts (each 0 or more) added without overflow: a sum past the largest int64 stays
// at it. Sizes come from catalogs, so no sum of them may wrap round.
inline int64_t AddByteCounts(int64_t a, int64_t b) {
    return b > std::numeric_limits<int64_t>::max() - a ? std::numeric_limits<int64_t>::max() : a + b;
}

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

using LocationPtr = std::shared_ptr<ResourceLocation>;
using LocationList = std::vector<LocationPtr>;

// A read-only list of locations that many locations share: every asset of a bundle needs the
// same bundles, so its assets hold one list between them rather than a copy each.
class SharedLocationList {
public:
    SharedLocationList() = default;
    SharedLocationList(LocationList list) : list_(std::make_shared<const LocationList>(std::move(list))) {}
    SharedLocationList(std::shared_ptr<const LocationList> list) : list_(std::move(list)) {}

    size_t size() const { return list_ ? list_->size() : 0; }
    bool empty() const { return size() == 0; }
    const LocationPtr& operator[](size_t index) const { return (*list_)[index]; }
    const LocationPtr& at(size_t index) const { return Items().at(index); }
    LocationList::const_iterator begin() const { return Items().begin(); }
    LocationList::const_iterator end() const { return Items().end(); }
    // Whether two lists are one shared list.
    bool SharesWith(const SharedLocationList& other) const { return list_ && list_ == other.list_; }

private:
    const LocationList& Items() const {
        static const LocationList kNone;
        return list_ ? *list_ : kNone;
    }
    std::shared_ptr<const LocationList> list_;
};

struct ResourceLocation {
    LocationKind Kind = LocationKind::Asset;
    std::string PrimaryKey;   // an asset's key; a bundle's name
    std::string InternalId;   // an asset's name in its bundle; a bundle's load address
    std::string ResourceType; // content type name (empty for bundles)
    SharedLocationList Dependencies;
    std::shared_ptr<LocationData> Data;
};

}  // namespace Tamsel::Catalog
