// Blend-shape settings: named weights from 0 to 100 (BlendShapeData, a data asset), with
// the conversions the rig and the scripts use.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/catalog/SerialisedFields.h"
#include "platform/engine/OrderedMap.h"
#include "platform/engine/Result.h"
#include "platform/engine/ScriptableObject.h"

namespace Tamsel {

class BlendShapeDataSingle {
public:
    BlendShapeDataSingle() = default;
    BlendShapeDataSingle(std::string shapeName, float weight) : name(std::move(shapeName)), value(weight) {}

    std::string name;
    float value = 0;  // 0 to 100
};
void ReadFields(Catalog::FieldReader& r, BlendShapeDataSingle& d);

class BlendShapeData : public Engine::ScriptableObject {
public:
    // Defined beside the class's registration, which it keeps in every program using it.
    ~BlendShapeData() override;
    // Name to value, in list order; an error when a name occurs twice.
    Engine::Result<Engine::OrderedMap<std::string, float>> ToMap() const;
    // Name to value / 100 (weights from 0 to 1); an error likewise.
    Engine::Result<Engine::OrderedMap<std::string, float>> ToCfgMap() const;
    // The entries whose value is not 0, in order: the same objects, not copies.
    std::vector<std::shared_ptr<BlendShapeDataSingle>> ToSerializableData() const;

    // Entries that are none (absent from content) play no part in the conversions.
    std::vector<std::shared_ptr<BlendShapeDataSingle>> dataList;
};
void ReadFields(Catalog::FieldReader& r, BlendShapeData& d);

}  // namespace Tamsel
