// The avatar presets: an icon and a text asset each, which only the scripts read.
#pragma once

#include <memory>
#include <vector>

#include "platform/catalog/AssetRef.h"
#include "platform/catalog/ContentTypes.h"
#include "platform/engine/ScriptableObject.h"

namespace Tamsel {

class RoleFashionPresetCfgData {
public:
    Catalog::AssetRef<Catalog::Sprite> sprite;  // the preset's icon
    Catalog::AssetRef<Catalog::TextAsset> text;
};
void ReadFields(Catalog::FieldReader& r, RoleFashionPresetCfgData& d);

class RoleFashionPresetCfg : public Engine::ScriptableObject {
public:
    // Defined beside the class's registration, which it keeps in every program using it.
    ~RoleFashionPresetCfg() override;
    std::vector<std::shared_ptr<RoleFashionPresetCfgData>> list;
};
void ReadFields(Catalog::FieldReader& r, RoleFashionPresetCfg& d);

}  // namespace Tamsel
