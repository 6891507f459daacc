/*
 * Holds one scale per body region and moves those scales between asset fields, maps and imported
 * number lists. Region turns a number into the matching member, and both map conversions and the
 * import go through it. The maps are keyed by the type stored in each region, while the import is
 * keyed by the region's position.
 */
#include "avatar/data/BodyScaleData.h"

#include <cmath>
#include <string>

#include "core/log/UnityLogHelper.h"
#include "platform/catalog/DataAsset.h"

namespace Tamsel {
namespace {
const Catalog::RegisterDataAsset<BodyScaleData> kBodyScaleData{"BodyScaleData"};
}  // namespace

BodyScaleData::~BodyScaleData() = default;

// Null means the entry is usable. Values after the third are ignored, so four values pass if the
// first three are finite.
const char* BodyShapeEntryError(const std::vector<float>& values) {
    if (values.size() < 3) return "needs three values";
    if (!std::isfinite(values[0]) || !std::isfinite(values[1]) || !std::isfinite(values[2]))
        return "needs finite values";
    return nullptr;
}

// A short list sets only the axes it has: {2} sets x and leaves y and z at their initial values.
BoneScaleData::BoneScaleData(int region, const std::vector<float>& values) : type(static_cast<BoneScaleType>(region)) {
    if (values.size() > 0) x = values[0];
    if (values.size() > 1) y = values[1];
    if (values.size() > 2) z = values[2];
}

// The type is not copied, so a region keeps its identity when it takes another's scale.
void BoneScaleData::Copy(const BoneScaleData& other) {
    x = other.x;
    y = other.y;
    z = other.z;
}

void BoneScaleData::Reset() { x = y = z = 1; }

void ReadFields(Catalog::FieldReader& r, BoneScaleData& d) {
    r.Read("type", d.type);
    r.Read("x", d.x);
    r.Read("y", d.y);
    r.Read("z", d.z);
}

// The cast is sound because this overload is called on a non-const object; it lets both overloads
// share one table.
BoneScaleData* BodyScaleData::Region(int index) {
    return const_cast<BoneScaleData*>(static_cast<const BodyScaleData*>(this)->Region(index));
}

const BoneScaleData* BodyScaleData::Region(int index) const {
    // The order is the numbering ImportData's keys use: 0 is the head, 1 the neck, 13 the toe.
    // Moving an entry would send imported scales to another region.
    const BoneScaleData* regions[] = {&head,     &neck,     &chest, &breast,   &body,     &hip,  &shoulder,
                                      &upperArm, &lowerArm, &hand,  &upperLeg, &lowerLeg, &foot, &toe};
    if (index < 0 || index >= kBoneScaleTypeCount) return nullptr;
    return regions[index];
}

// The pointers lead into this object, so edits through the map change it and the map must not
// outlive it. Types are read from content, which is how two regions can come to share one.
Engine::Result<Engine::OrderedMap<BoneScaleType, BoneScaleData*>> BodyScaleData::ToMap() {
    Engine::OrderedMap<BoneScaleType, BoneScaleData*> map;
    for (int i = 0; i < kBoneScaleTypeCount; ++i) {
        BoneScaleData* region = Region(i);
        if (!map.Add(region->type, region)) {
            return {
                {},
                "BodyScaleData.ToMap: two regions carry the type " + std::to_string(static_cast<int>(region->type))};
        }
    }
    return {std::move(map), {}};
}

// Copies the scales, so unlike ToMap's result this map stays valid and unchanged when the object
// changes.
Engine::Result<Engine::OrderedMap<int, glm::vec3>> BodyScaleData::ToScaleData() const {
    Engine::OrderedMap<int, glm::vec3> map;
    for (int i = 0; i < kBoneScaleTypeCount; ++i) {
        const BoneScaleData* region = Region(i);
        if (!map.Add(static_cast<int>(region->type), glm::vec3(region->x, region->y, region->z))) {
            return {{},
                    "BodyScaleData.ToScaleData: two regions carry the type " +
                        std::to_string(static_cast<int>(region->type))};
        }
    }
    return {std::move(map), {}};
}

void BodyScaleData::ImportData(const BodyShapeMap* map) {
    if (!map) return;
    for (const auto& [key, values] : *map) {
        BoneScaleData* region = Region(key);
        // A key outside the region range is skipped without a message, while a bad value list is
        // logged. Neither stops the import: with keys -1, 0 and 1, where 1 has two values, the
        // head is still set.
        if (!region) continue;
        if (BodyShapeEntryError(values)) {
            Common::UnityLogHelper::Error("BodyScaleData.ImportData: region " + std::to_string(key) +
                                          " needs three finite values; it is left as it was");
            continue;
        }
        region->x = values[0];
        region->y = values[1];
        region->z = values[2];
    }
}

// Each region's own ReadFields fills in its type and three axes.
void ReadFields(Catalog::FieldReader& r, BodyScaleData& d) {
    r.Read("head", d.head);
    r.Read("neck", d.neck);
    r.Read("chest", d.chest);
    r.Read("breast", d.breast);
    r.Read("body", d.body);
    r.Read("hip", d.hip);
    r.Read("shoulder", d.shoulder);
    r.Read("upperArm", d.upperArm);
    r.Read("lowerArm", d.lowerArm);
    r.Read("hand", d.hand);
    r.Read("upperLeg", d.upperLeg);
    r.Read("lowerLeg", d.lowerLeg);
    r.Read("foot", d.foot);
    r.Read("toe", d.toe);
}

}  // namespace Tamsel
