/*
 * Fills the set catalogue from content: the last reader takes the four lists, and the other three
 * each describe one kind of element. Cloth and hair sets share one element type, while eye and
 * face sets have their own. Members stay plain guid strings here; nothing looks them up.
 */
#include "avatar/data/RecipeSetCfg.h"

#include "platform/catalog/DataAsset.h"

namespace Tamsel {
namespace {
const Catalog::RegisterDataAsset<RecipeSetCfg> kRecipeSetCfg{"RecipeSetCfg"};
}  // namespace

RecipeSetCfg::~RecipeSetCfg() = default;

void ReadFields(Catalog::FieldReader& r, RecipeSetData& d) {
    r.Read("guid", d.guid);
    r.Read("isShow", d.isShow);
    r.Read("set", d.set);
}

void ReadFields(Catalog::FieldReader& r, RecipeEyeSetCfg& d) {
    r.Read("guid", d.guid);
    r.Read("isShow", d.isShow);
    r.Read("set", d.set);
    r.Read("bsData", d.bsData);
}

void ReadFields(Catalog::FieldReader& r, RecipeFaceSetCfg& d) {
    r.Read("guid", d.guid);
    r.Read("isShow", d.isShow);
    r.Read("eyeSet", d.eyeSet);
    r.Read("set", d.set);
    r.Read("bsData", d.bsData);
}

void ReadFields(Catalog::FieldReader& r, RecipeSetCfg& d) {
    r.Read("eyeSetList", d.eyeSetList);
    r.Read("faceSetList", d.faceSetList);
    r.Read("clothSetList", d.clothSetList);
    r.Read("hairSetList", d.hairSetList);
}

}  // namespace Tamsel
