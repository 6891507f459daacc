// The recipe and set catalogues and the presets, read from content by their serialised names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "avatar/data/RecipeConfig.h"
#include "avatar/data/RecipeSetCfg.h"
#include "avatar/data/RoleFashionPresetCfg.h"
#include "platform/catalog/DataAsset.h"

namespace Tamsel {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// These tests read catalogue assets from JSON text and check that each list, nested record and
// default lands in the right field. Read passes the text through the same asset loader for every
// class and casts the result to the class the test expects. The recipe tests then check the
// grouping by part number and the order of the combined list. The set and preset tests cover
// default values, a type error that names its place in the content, and assets referred to by
// address.
template <class T>
std::shared_ptr<T> Read(const std::string& text, std::string& error) {
    // The cast gives null both when loading fails and when the content holds another class, so
    // callers check the pointer before using it. The loader puts its reason in error.
    return std::dynamic_pointer_cast<T>(Catalog::ReadDataAsset("Assets/Fashion/cfg.asset", text, error));
}

TEST(RecipeConfig, ListsReadByTheirSerialisedNamesAndGroupedByPartNumber) {
    std::string error;
    // The keys must match the serialised names letter for letter, including their unusual
    // spellings, or the values do not reach the lists checked below.
    auto config = Read<RecipeConfig>(R"({"class": "RecipeConfig", "fields": {
        "bodyList": [{"name": "body", "guid": "b1", "isMan": true, "bodyScaleData": {"hip": {"type": 5, "x": 1.2}}}],
        "eyeIrisList": [{"name": "iris", "renderData": {"modelKey": "m", "bsDict": {"z": 10, "a": 20}}}],
        "eyeHightlightList": [{"name": "highlight"}],
        "hairBackList": [{"name": "hair", "subRenderDatas": [{"texKey": "t1"}, {"texKey": "t2"}]}],
        "clothShoeseList": [{"name": "shoes", "isShow": false}],
        "earList": [{"name": "ear"}]}})",
                                     error);
    ASSERT_TRUE(config) << error;
    EXPECT_TRUE(config->bodyList[0]->isMan);
    EXPECT_FLOAT_EQ(config->bodyList[0]->bodyScaleData->hip.x, 1.2f);
    EXPECT_TRUE(config->eyeIrisList[0]->isShow);  // default true
    // The content gives no colour, so this is the default of four ones.
    EXPECT_EQ(config->eyeIrisList[0]->renderData->color, glm::vec4(1, 1, 1, 1));
    // The keys are written as z, then a, to show that the dictionary keeps the order of the
    // content and does not sort.
    EXPECT_THAT(config->eyeIrisList[0]->renderData->bsDict.Keys(), ElementsAre("z", "a"));
    EXPECT_EQ(config->hairBackList[0]->subRenderDatas[1]->texKey, "t2");
    EXPECT_FALSE(config->clothShoeseList[0]->isShow);

    auto face = config->GetFaceConfig();
    ASSERT_EQ(face.size(), 14u);
    // The group maps hold pointers to the catalogue's lists, not copies, so config has to outlive
    // them.
    EXPECT_EQ(*face.Find(1), &config->eyeHightlightList);  // the catalogue's own list
    EXPECT_EQ(face.Keys().back(), 13);
    EXPECT_EQ(config->GetHairConfig().size(), 8u);
    auto cloth = config->GetClothConfig();
    ASSERT_EQ(cloth.size(), 9u);
    EXPECT_EQ(*cloth.Find(8), &config->clothShoeseList);
    EXPECT_EQ(*config->GetAccessoryConfig().Find(1), &config->earList);

    std::vector<std::string> names;
    // The combined list follows the catalogue's own order of groups, not that of the content: body
    // comes first in the text and last here.
    for (const auto& item : config->GetAllList()) names.push_back(item->name);
    EXPECT_THAT(names, ElementsAre("iris", "highlight", "hair", "shoes", "ear", "body"));
}

TEST(RecipeConfig, IrisHairAndBodyListInThatOrder) {
    RecipeConfig config;
    auto item = [](const char* name) {
        auto data = std::make_shared<RecipeData>();
        data->name = name;
        return data;
    };
    // The items go in as body, hair, iris and come out the other way round, so the result cannot
    // be the order of insertion.
    config.bodyList.push_back(item("body"));
    config.hairBackList.push_back(item("hair"));
    config.eyeIrisList.push_back(item("iris"));
    const auto all = config.GetAllList();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->name, "iris");
    EXPECT_EQ(all[1]->name, "hair");
    EXPECT_EQ(all[2]->name, "body");
}

TEST(RecipeSetCfg, SetsWithTheirBlendShapeSettings) {
    std::string error;
    auto sets = Read<RecipeSetCfg>(R"({"class": "RecipeSetCfg", "fields": {
        "eyeSetList": [{"guid": "e1", "set": ["a", "b"], "bsData": {"dataList": [{"name": "eyeWideLeft", "value": 40}]}}],
        "faceSetList": [{"guid": "f1", "eyeSet": "e1", "isShow": false}],
        "clothSetList": [{"guid": "c1", "set": ["x"]}]}})",
                                   error);
    ASSERT_TRUE(sets) << error;
    EXPECT_THAT(sets->eyeSetList[0]->set, ElementsAre("a", "b"));
    // The stored value 40 becomes the weight 0.4 through the same division by 100 as in other
    // blend-shape data.
    EXPECT_FLOAT_EQ(*sets->eyeSetList[0]->bsData->ToCfgMap().value.Find("eyeWideLeft"), 0.4f);
    EXPECT_EQ(sets->faceSetList[0]->eyeSet, "e1");
    EXPECT_FALSE(sets->faceSetList[0]->isShow);
    EXPECT_TRUE(sets->clothSetList[0]->isShow);
    EXPECT_TRUE(sets->hairSetList.empty());
    // No check follows this call, so the test only requires that it returns without throwing.
    sets->AddToFashionManager();

    // A string stands where a list is needed. The whole asset is refused, and the message gives
    // the path down to the list index and field.
    auto bad = Read<RecipeSetCfg>(R"({"class": "RecipeSetCfg", "fields": {"eyeSetList": [{"set": "a"}]}})", error);
    EXPECT_FALSE(bad);
    EXPECT_THAT(error, HasSubstr("RecipeSetCfg.eyeSetList[0].set: expected a list"));
}

TEST(RoleFashionPresetCfg, PresetsNameTheirAssetsByAddress) {
    std::string error;
    // The second entry is an empty object, which still makes a preset, with both of its references
    // empty.
    auto presets = Read<RoleFashionPresetCfg>(
        R"({"class": "RoleFashionPresetCfg", "fields": {"list": [{"sprite": "Assets/UI/p1.png", "text": "Assets/Presets/p1.txt"}, {}]}})",
        error);
    ASSERT_TRUE(presets) << error;
    ASSERT_EQ(presets->list.size(), 2u);
    EXPECT_EQ(presets->list[0]->sprite.address(), "Assets/UI/p1.png");
    EXPECT_EQ(presets->list[0]->text.address(), "Assets/Presets/p1.txt");
    EXPECT_TRUE(presets->list[1]->sprite.empty());
    // Getting an empty reference yields null and does not throw.
    EXPECT_EQ(presets->list[1]->sprite.Get(), nullptr);
    EXPECT_TRUE(RoleFashionPresetCfg().list.empty());
}

}  // namespace
}  // namespace Tamsel
