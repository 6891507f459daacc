// Fuzz target for data assets (.asset JSON): read by the class they name, or refused with a
// cause. The catalogue, body-data and seat-layout classes are the ones registered here.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "avatar/data/BlendShapeData.h"
#include "avatar/data/BodyScaleData.h"
#include "avatar/data/RecipeConfig.h"
#include "avatar/data/RecipeSetCfg.h"
#include "avatar/data/RoleFashionPresetCfg.h"
#include "platform/catalog/DataAsset.h"
#include "room/seats/ChairCfg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Naming the classes links their registrations.
    static const bool linked = [] {
        Tamsel::BlendShapeData a;
        Tamsel::BodyScaleData b;
        Tamsel::RecipeConfig c;
        Tamsel::RecipeSetCfg d;
        Tamsel::RoleFashionPresetCfg e;
        Tamsel::ChairCfg f;
        return true;
    }();
    (void)linked;
    std::string error;
    auto asset =
        Tamsel::Catalog::ReadDataAsset("fuzz.asset", std::string(reinterpret_cast<const char*>(data), size), error);
    if (!asset && error.empty()) {
        std::fprintf(stderr, "fuzz_data_asset: a refused asset names no cause\n");
        std::abort();
    }
    // The conversions of what was read must answer, with a value or an error result.
    if (auto shapes = std::dynamic_pointer_cast<Tamsel::BlendShapeData>(asset)) {
        (void)shapes->ToCfgMap();
        (void)shapes->ToSerializableData();
    }
    if (auto body = std::dynamic_pointer_cast<Tamsel::BodyScaleData>(asset)) (void)body->ToScaleData();
    if (auto recipes = std::dynamic_pointer_cast<Tamsel::RecipeConfig>(asset)) (void)recipes->GetAllList();
    return 0;
}
