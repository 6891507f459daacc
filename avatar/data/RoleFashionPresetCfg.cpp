/*
 * Registers the preset list as a data asset and reads it, the list through one overload and each
 * preset's two asset references through the other.
 */
#include "avatar/data/RoleFashionPresetCfg.h"

#include "platform/catalog/DataAsset.h"

namespace Tamsel {
namespace {
const Catalog::RegisterDataAsset<RoleFashionPresetCfg> kRoleFashionPresetCfg{"RoleFashionPresetCfg"};
}  // namespace

RoleFashionPresetCfg::~RoleFashionPresetCfg() = default;

void ReadFields(Catalog::FieldReader& r, RoleFashionPresetCfgData& d) {
    r.Read("sprite", d.sprite);
    r.Read("text", d.text);
}

void ReadFields(Catalog::FieldReader& r, RoleFashionPresetCfg& d) { r.Read("list", d.list); }

}  // namespace Tamsel
