/*
 * Converts a list of named blend-shape weights into ordered maps and registers the list type as a
 * data asset. Both map forms share one routine and differ only in the divisor.
 */
#include "avatar/data/BlendShapeData.h"

#include "platform/catalog/DataAsset.h"

namespace Tamsel {
namespace {

const Catalog::RegisterDataAsset<BlendShapeData> kBlendShapeData{"BlendShapeData"};

// The first repeated name ends the conversion with an empty map and an error, so callers never get
// a partial result. With divisor 100 a weight of 50 becomes 0.5.
Engine::Result<Engine::OrderedMap<std::string, float>> Convert(const BlendShapeData& data, float divisor,
                                                               const char* what) {
    Engine::OrderedMap<std::string, float> map;
    for (const auto& entry : data.dataList) {
        if (!entry) continue;
        if (!map.Add(entry->name, entry->value / divisor)) {
            return {{}, std::string("BlendShapeData.") + what + ": the name \"" + entry->name + "\" occurs twice"};
        }
    }
    return {std::move(map), {}};
}

}  // namespace

BlendShapeData::~BlendShapeData() = default;

void ReadFields(Catalog::FieldReader& r, BlendShapeDataSingle& d) {
    r.Read("name", d.name);
    r.Read("value", d.value);
}

Engine::Result<Engine::OrderedMap<std::string, float>> BlendShapeData::ToMap() const {
    return Convert(*this, 1.0f, "ToMap");
}

Engine::Result<Engine::OrderedMap<std::string, float>> BlendShapeData::ToCfgMap() const {
    return Convert(*this, 100.0f, "ToCfgMap");
}

std::vector<std::shared_ptr<BlendShapeDataSingle>> BlendShapeData::ToSerializableData() const {
    std::vector<std::shared_ptr<BlendShapeDataSingle>> kept;
    for (const auto& entry : dataList) {
        // Only an exact zero is dropped; a tiny weight stays. Changing a returned entry changes
        // this asset's entry too.
        if (entry && entry->value != 0.0f) kept.push_back(entry);
    }
    return kept;
}

void ReadFields(Catalog::FieldReader& r, BlendShapeData& d) { r.Read("dataList", d.dataList); }

}  // namespace Tamsel
