// Body shapes: one region's scale along the bone's own axes (BoneScaleData) and a whole
// body of 14 regions (BodyScaleData, a data asset), with the conversions to and from the maps
// the rig uses. The body-shape exchange map keys a region by its number and gives [x, y, z].
#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "avatar/data/BoneScaleType.h"
#include "platform/catalog/SerialisedFields.h"
#include "platform/engine/OrderedMap.h"
#include "platform/engine/Result.h"
#include "platform/engine/ScriptableObject.h"

namespace Tamsel {

class BoneScaleData {
public:
    BoneScaleData() = default;
    explicit BoneScaleData(BoneScaleType region) : type(region) {}
    // x, y, z from the list's first three values; values the list lacks stay 1.
    BoneScaleData(int region, const std::vector<float>& values);

    BoneScaleType GetScaleType() const { return type; }
    // Takes x, y and z from `other`; the type stays.
    void Copy(const BoneScaleData& other);
    void Reset();

    BoneScaleType type = BoneScaleType::Head;
    float x = 1;
    float y = 1;
    float z = 1;
};
void ReadFields(Catalog::FieldReader& r, BoneScaleData& d);

using BodyShapeMap = Engine::OrderedMap<int, std::vector<float>>;
// Why an exchange-map entry cannot shape its region (fewer than three values, or one of the
// first three not finite), or none when it can.
const char* BodyShapeEntryError(const std::vector<float>& values);

class BodyScaleData : public Engine::ScriptableObject {
public:
    // Defined beside the class's registration, which it keeps in every program using it.
    ~BodyScaleData() override;
    BodyScaleData() = default;

    // The 14 region objects themselves, keyed by each one's type, in field order; an error
    // when two regions carry the same type.
    Engine::Result<Engine::OrderedMap<BoneScaleType, BoneScaleData*>> ToMap();
    // Each region's (x, y, z) keyed by its type, in field order; an error likewise.
    Engine::Result<Engine::OrderedMap<int, glm::vec3>> ToScaleData() const;
    // Takes a body-shape exchange map: each entry keyed 0 to 13 sets that region's x, y, z
    // from its list's first three values. Other keys are skipped; so is an entry whose list
    // holds fewer than three values or a value that is not finite, with one error line.
    // No map: nothing happens.
    void ImportData(const BodyShapeMap* map);

    // The regions in field order (head first, toe last).
    BoneScaleData* Region(int index);
    const BoneScaleData* Region(int index) const;

    BoneScaleData head{BoneScaleType::Head};
    BoneScaleData neck{BoneScaleType::Neck};
    BoneScaleData chest{BoneScaleType::Chest};
    BoneScaleData breast{BoneScaleType::Breast};
    BoneScaleData body{BoneScaleType::Body};
    BoneScaleData hip{BoneScaleType::Hip};
    BoneScaleData shoulder{BoneScaleType::Shoulder};
    BoneScaleData upperArm{BoneScaleType::UpperArm};
    BoneScaleData lowerArm{BoneScaleType::LowerArm};
    BoneScaleData hand{BoneScaleType::Hand};
    BoneScaleData upperLeg{BoneScaleType::UpperLeg};
    BoneScaleData lowerLeg{BoneScaleType::LowerLeg};
    BoneScaleData foot{BoneScaleType::Foot};
    BoneScaleData toe{BoneScaleType::Toe};
};
void ReadFields(Catalog::FieldReader& r, BodyScaleData& d);

}  // namespace Tamsel
