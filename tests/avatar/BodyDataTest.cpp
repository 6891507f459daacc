// Body-scale and blend-shape data: conversions, imports and their error results.
#include <cmath>
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/ConsoleLines.h"

#include "avatar/data/BlendShapeData.h"
#include "avatar/data/BodyScaleData.h"
#include "core/log/UnityLogHelper.h"
#include "platform/catalog/DataAsset.h"

namespace Tamsel {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Testing::ConsoleLines;

// These tests check the conversions of blend-shape and body-scale data and the way bad input is
// reported. Conversions return a result that tests true on success and otherwise carries an error
// text, so nothing here expects an exception. Shapes builds a blend-shape list in the order given,
// duplicates included, because the list itself accepts them and only the map conversions refuse.
// ImportData reports unusable regions as console lines instead, which ConsoleLines captures.
std::shared_ptr<BlendShapeData> Shapes(std::initializer_list<std::pair<const char*, float>> entries) {
    auto data = std::make_shared<BlendShapeData>();
    for (const auto& [name, value] : entries)
        data->dataList.push_back(std::make_shared<BlendShapeDataSingle>(name, value));
    return data;
}

TEST(BlendShapeData, ConversionsKeepListOrderAndScaleToCfgWeights) {
    auto data = Shapes({{"jawOpen", 50}, {"eyeBlinkLeft", 0}, {"tiny", 0.001f}, {"browInnerUp", 100}});
    auto map = data->ToMap();
    ASSERT_TRUE(map) << map.error;
    EXPECT_THAT(map.value.Keys(), ElementsAre("jawOpen", "eyeBlinkLeft", "tiny", "browInnerUp"));
    auto cfg = data->ToCfgMap();
    ASSERT_TRUE(cfg);
    // Weights are stored from 0 to 100 and converted by dividing by 100, so 50 becomes 0.5.
    EXPECT_FLOAT_EQ(*cfg.value.Find("jawOpen"), 0.5f);
    EXPECT_FLOAT_EQ(*cfg.value.Find("browInnerUp"), 1.0f);
    const auto kept = data->ToSerializableData();
    ASSERT_EQ(kept.size(), 3u);             // the 0 entry left out, 0.001 kept
    EXPECT_EQ(kept[0], data->dataList[0]);  // the same objects
    EXPECT_EQ(kept[1]->name, "tiny");
}

TEST(BlendShapeData, ADuplicateNameIsAnErrorResult) {
    auto data = Shapes({{"jawOpen", 10}, {"jawOpen", 20}});
    // Both conversions give the same result type, so one loop can check that each refuses the
    // repeated name.
    for (const auto& result : {data->ToMap(), data->ToCfgMap()}) {
        EXPECT_FALSE(result);
        EXPECT_THAT(result.error, HasSubstr("\"jawOpen\" occurs twice"));
    }
}

TEST(BodyScaleData, NewDataIsFourteenUnitRegionsInFieldOrder) {
    BodyScaleData data;
    auto scales = data.ToScaleData();
    ASSERT_TRUE(scales);
    ASSERT_EQ(scales.value.size(), 14u);
    // The keys must run from 0 to 13 without a gap, in the order in which the regions are visited.
    int expected = 0;
    for (const auto& [key, scale] : scales.value) {
        EXPECT_EQ(key, expected++);
        EXPECT_EQ(scale, glm::vec3(1, 1, 1));
    }
    auto map = data.ToMap();
    ASSERT_TRUE(map);
    // The map holds pointers into data, so they are valid only while data lives, and a change made
    // through them changes data itself.
    EXPECT_EQ(*map.value.Find(BoneScaleType::Toe), &data.toe);  // the region objects themselves
    EXPECT_EQ(map.value.begin()->first, BoneScaleType::Head);
}

TEST(BodyScaleData, ImportTakesRegionKeysOnlyAndSkipsShortOrNonFiniteLists) {
    ConsoleLines console;
    BodyScaleData data;
    // A null map is accepted and changes nothing.
    data.ImportData(nullptr);
    BodyShapeMap map;
    // Regions are numbered 0 to 13, so 14 and -1 are the nearest keys outside. They are passed
    // over without a console line, unlike a region whose values are unusable.
    map.Add(14, {2, 2, 2});
    map.Add(-1, {3, 3, 3});
    data.ImportData(&map);
    EXPECT_EQ(data.ToScaleData().value, BodyScaleData().ToScaleData().value);
    EXPECT_TRUE(console.lines.empty());

    map.Clear();
    map.Add(3, {1.1f, 1.2f, 1.3f, 9.0f});  // further values play no part
    map.Add(0, {2.0f, 2.0f});
    // One value that is not finite rejects the whole region: x is not taken either, and the hip
    // keeps its scale of 1.
    map.Add(5, {1.5f, std::numeric_limits<float>::quiet_NaN(), 1.0f});
    map.Add(12, {0.9f, 0.8f, 0.7f});
    data.ImportData(&map);
    EXPECT_EQ(glm::vec3(data.breast.x, data.breast.y, data.breast.z), glm::vec3(1.1f, 1.2f, 1.3f));
    EXPECT_EQ(glm::vec3(data.foot.x, data.foot.y, data.foot.z), glm::vec3(0.9f, 0.8f, 0.7f));
    EXPECT_EQ(data.head.x, 1.0f);
    EXPECT_EQ(data.hip.y, 1.0f);
    // Region 3 was added first but is valid, so the two lines concern 0 and 5, in the order they
    // were added.
    ASSERT_EQ(console.lines.size(), 2u);
    EXPECT_THAT(console.lines[0], HasSubstr("region 0 needs three finite values"));
    EXPECT_THAT(console.lines[1], HasSubstr("region 5"));
}

TEST(BodyScaleData, RegionsCopyResetAndDuplicateTypes) {
    BoneScaleData chest(BoneScaleType::Chest);
    BoneScaleData other(7, {1.5f, 2.5f, 3.5f});
    EXPECT_EQ(other.GetScaleType(), BoneScaleType::UpperArm);
    chest.Copy(other);
    EXPECT_EQ(chest.GetScaleType(), BoneScaleType::Chest);  // the type stays
    EXPECT_EQ(chest.z, 3.5f);
    chest.Reset();
    EXPECT_EQ(chest.x + chest.y + chest.z, 3.0f);
    // Values missing from a short list stay at 1 in this constructor, whereas ImportData skips a
    // short list entirely.
    EXPECT_EQ(BoneScaleData(2, {4.0f}).y, 1.0f);

    std::string error;
    // The content gives the neck type 0, which the head already has by default, so the file loads
    // and the clash appears only when a map is built.
    auto stored = std::dynamic_pointer_cast<BodyScaleData>(Catalog::ReadDataAsset(
        "Assets/Body/shape.asset",
        R"({"class": "BodyScaleData", "fields": {"neck": {"type": 0, "x": 1.1, "y": 1.2, "z": 1.3}, "toe": {"y": 0.5}}})",
        error));
    ASSERT_TRUE(stored) << error;
    EXPECT_EQ(stored->toe.type, BoneScaleType::Toe);  // absent: constructed with its own region
    EXPECT_EQ(stored->toe.y, 0.5f);
    auto map = stored->ToMap();
    EXPECT_FALSE(map);
    EXPECT_THAT(map.error, HasSubstr("two regions carry the type 0"));
    EXPECT_FALSE(stored->ToScaleData());
}

}  // namespace
}  // namespace Tamsel
