/*
 * Loads the recipe catalogue from its serialised fields and serves it in two forms: groups of list
 * pointers keyed by part number, and one flat list of items. Both forms are built from the same
 * four functions, Face, Hair, Cloth and Accessory, so the order written there decides the part
 * numbers and the order of the flat list. A group points into the catalogue object and must not
 * outlive it, while the flat list shares ownership of its items and may.
 */
#include "avatar/data/RecipeConfig.h"

#include "platform/catalog/DataAsset.h"

namespace Tamsel {
namespace {

// The quoted name is the type name under which content refers to this asset class, so it stays
// fixed even if the C++ class is renamed.
const Catalog::RegisterDataAsset<RecipeConfig> kRecipeConfig{"RecipeConfig"};

// Turns a position into a part number: in Hair(), hairWhipList stands at index 3 and so gets key
// 3. An empty list still gets its entry, which keeps the numbers of the lists after it steady.
RecipeGroup Numbered(const std::vector<RecipeList*>& lists) {
    RecipeGroup group;
    for (size_t i = 0; i < lists.size(); ++i) group.Add(static_cast<int>(i), lists[i]);
    return group;
}

}  // namespace

RecipeConfig::~RecipeConfig() = default;

// The quoted names are the content's keys; renaming a member must leave its string as it is.
void ReadFields(Catalog::FieldReader& r, RecipeRenderData& d) {
    r.Read("modelKey", d.modelKey);
    r.Read("texKey", d.texKey);
    r.Read("materialKey", d.materialKey);
    r.Read("meshName", d.meshName);
    r.Read("color", d.color);
    r.Read("bsDict", d.bsDict);
}

void ReadFields(Catalog::FieldReader& r, RecipeData& d) {
    r.Read("name", d.name);
    r.Read("guid", d.guid);
    r.Read("iconPath", d.iconPath);
    r.Read("fashionType", d.fashionType);
    r.Read("type", d.type);
    r.Read("typeIdx", d.typeIdx);
    r.Read("meshName", d.meshName);
    r.Read("isShow", d.isShow);
    r.Read("isMan", d.isMan);
    r.Read("houjieValue", d.houjieValue);
    r.Read("suoguValue", d.suoguValue);
    r.Read("bodyScaleData", d.bodyScaleData);
    r.Read("renderData", d.renderData);
    r.Read("subRenderDatas", d.subRenderDatas);
}

// The order is the part numbering the header tabulates. Putting a list in the middle renumbers
// those behind it, so a new one belongs at the end.
std::vector<RecipeList*> RecipeConfig::Face() {
    return {&eyeIrisList, &eyeHightlightList, &eyewhiteList, &eyebrowList,  &eyelineList,
            &eyelashList, &eyelidList,        &noseList,     &mouthList,    &mouthInsideList,
            &lipsList,    &faceCheekList,     &faceSkinList, &facePaintList};
}
std::vector<RecipeList*> RecipeConfig::Hair() {
    return {&hairBackList,    &hairFrontList, &hairOverallList, &hairWhipList,
            &hairEarlockList, &hairStayList,  &hairExtraList,   &hairBaseList};
}
std::vector<RecipeList*> RecipeConfig::Cloth() {
    return {&clothTopList,      &clothBottomList,   &clothDressList, &clothTieList,   &clothGloveList,
            &clothInnerTopList, &clothInnerBotList, &clothSockList,  &clothShoeseList};
}
std::vector<RecipeList*> RecipeConfig::Accessory() { return {&glassesList, &earList}; }

RecipeGroup RecipeConfig::GetFaceConfig() { return Numbered(Face()); }
RecipeGroup RecipeConfig::GetHairConfig() { return Numbered(Hair()); }
RecipeGroup RecipeConfig::GetClothConfig() { return Numbered(Cloth()); }
RecipeGroup RecipeConfig::GetAccessoryConfig() { return Numbered(Accessory()); }

// Copies the shared pointers, not the items: a change made to an item through the result shows in
// the catalogue too. Entries are neither filtered nor checked for duplicates.
RecipeList RecipeConfig::GetAllList() const {
    auto* self = const_cast<RecipeConfig*>(this);  // the group lists are only read here
    RecipeList all;
    // With two items in eyeIrisList and three in eyeHightlightList, the latter take places 2 to 4
    // of the result.
    for (const auto& group : {self->Face(), self->Hair(), self->Cloth(), self->Accessory()}) {
        for (const RecipeList* list : group) all.insert(all.end(), list->begin(), list->end());
    }
    // bodyList belongs to none of the four groups, so without this line its items would be
    // missing.
    all.insert(all.end(), bodyList.begin(), bodyList.end());
    return all;
}

// A new list needs a line here to be filled, and a place in one of the four group functions to
// reach the groups and GetAllList.
void ReadFields(Catalog::FieldReader& r, RecipeConfig& d) {
    r.Read("bodyList", d.bodyList);
    r.Read("eyeIrisList", d.eyeIrisList);
    r.Read("eyeHightlightList", d.eyeHightlightList);
    r.Read("eyewhiteList", d.eyewhiteList);
    r.Read("eyebrowList", d.eyebrowList);
    r.Read("eyelineList", d.eyelineList);
    r.Read("eyelashList", d.eyelashList);
    r.Read("eyelidList", d.eyelidList);
    r.Read("noseList", d.noseList);
    r.Read("mouthList", d.mouthList);
    r.Read("mouthInsideList", d.mouthInsideList);
    r.Read("lipsList", d.lipsList);
    r.Read("faceCheekList", d.faceCheekList);
    r.Read("faceSkinList", d.faceSkinList);
    r.Read("facePaintList", d.facePaintList);
    r.Read("hairBackList", d.hairBackList);
    r.Read("hairFrontList", d.hairFrontList);
    r.Read("hairOverallList", d.hairOverallList);
    r.Read("hairWhipList", d.hairWhipList);
    r.Read("hairEarlockList", d.hairEarlockList);
    r.Read("hairStayList", d.hairStayList);
    r.Read("hairExtraList", d.hairExtraList);
    r.Read("hairBaseList", d.hairBaseList);
    r.Read("clothTopList", d.clothTopList);
    r.Read("clothBottomList", d.clothBottomList);
    r.Read("clothDressList", d.clothDressList);
    r.Read("clothTieList", d.clothTieList);
    r.Read("clothGloveList", d.clothGloveList);
    r.Read("clothInnerTopList", d.clothInnerTopList);
    r.Read("clothInnerBotList", d.clothInnerBotList);
    r.Read("clothSockList", d.clothSockList);
    r.Read("clothShoeseList", d.clothShoeseList);
    r.Read("glassesList", d.glassesList);
    r.Read("earList", d.earList);
}

}  // namespace Tamsel
