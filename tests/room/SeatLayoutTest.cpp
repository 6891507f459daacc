// The seat layout: the scene component, the data asset and the shallow copy between them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/ConsoleLines.h"

#include "platform/catalog/DataAsset.h"
#include "platform/catalog/ObjectTemplate.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Pose.h"
#include "platform/engine/Rotation.h"
#include "room/seats/ChairCfg.h"
#include "tests/spatial/SpatialMatchers.h"

namespace Tamsel {
namespace {

using ::testing::HasSubstr;
using Testing::ConsoleLines;
using Testing::Near;
using Testing::SameRotation;

// Checks how a seat layout passes from the scene component AudioRoomChairCfgMgr into the data
// asset ChairCfg, and what both hold by default or after loading from JSON. CopyData copies a list
// of shared pointers, so the two sides have separate lists that point at the same ChairInfo
// objects. The helper here builds the source: seat i gets idx i and serverIdx 10 + i, and only
// seat 0 is ON_AUDIO. Its unnamed engine parameter makes every caller have an engine before
// objects are created.
std::shared_ptr<AudioRoomChairCfgMgr> SceneWithSeats(Engine::Engine&, int seats) {
    auto go = Engine::GameObject::Create("Chairs");
    auto mgr = go->AddComponent<AudioRoomChairCfgMgr>();
    mgr->_sceneName = "AudioRoom_01";
    mgr->_des = "three seats";
    mgr->_entranceInfo = Engine::TRS({0, 0, -5}, glm::quat(1, 0, 0, 0), {1, 1, 1});
    for (int i = 0; i < seats; ++i) {
        auto seat = std::make_shared<ChairInfo>();
        seat->idx = i;
        seat->serverIdx = 10 + i;
        seat->type = i == 0 ? ChairType::ON_AUDIO : ChairType::OFF_AUDIO;
        mgr->_chairInfos.push_back(seat);
    }
    return mgr;
}

TEST(SeatLayout, CopyDataSharesTheSeatsButNotTheList) {
    Engine::Engine engine;
    auto scene = SceneWithSeats(engine, 3);
    ChairCfg cfg;
    cfg.CopyData(scene.get());
    ASSERT_EQ(cfg.ChairInfos().size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(cfg.ChairInfos()[i], scene->ChairInfos()[i]);
    cfg._chairInfos.erase(cfg._chairInfos.begin());
    EXPECT_EQ(scene->ChairInfos().size(), 3u);
    // With the first entry erased, entry 0 of the copy is the scene's entry 1. Its serverIdx goes
    // from 11 to 99, and the scene sees the change because the seat itself is shared.
    cfg._chairInfos[0]->serverIdx = 99;
    EXPECT_EQ(scene->ChairInfos()[1]->serverIdx, 99);
    EXPECT_EQ(cfg.SceneName(), "AudioRoom_01");
    EXPECT_EQ(cfg.Des(), "three seats");
    EXPECT_TRUE(Near(Engine::MatrixPosition(cfg.EntranceInfo()), {0, 0, -5}));
}

TEST(SeatLayout, CopyDataLeavesTheSceneIdAndCopiesTheCounts) {
    Engine::Engine engine;
    auto scene = SceneWithSeats(engine, 1);
    // Only the total is changed; the scene's other two counts stay at their defaults of 9 and 11.
    scene->TOTAL_ROLE_COUNT = 12;
    std::string error;
    // The asset starts with values unlike the scene's, an ON_AUDIO_COUNT of 4 and a seat with idx
    // 7, so each one that CopyData overwrites is visible. The cast gives null if reading fails or
    // yields another class.
    auto cfg = std::dynamic_pointer_cast<ChairCfg>(Catalog::ReadDataAsset(
        "Assets/Scenes/AudioRoom_CfgDatas/ChairCfg.asset",
        R"({"class": "ChairCfg", "fields": {"_sceneId": "1001", "ON_AUDIO_COUNT": 4, "_chairInfos": [{"idx": 7}]}})",
        error));
    ASSERT_TRUE(cfg) << error;
    EXPECT_EQ(cfg->ON_AUDIO_COUNT, 4);
    cfg->CopyData(scene.get());
    EXPECT_EQ(cfg->SceneId(), "1001");
    EXPECT_EQ(cfg->TOTAL_ROLE_COUNT, 12);
    EXPECT_EQ(cfg->ON_AUDIO_COUNT, 9);
    EXPECT_EQ(cfg->OFF_AUDIO_COUNT, 11);
    // The list is replaced, not extended: the asset's seat 7 is gone and the scene's seat 0 is the
    // only one left.
    ASSERT_EQ(cfg->ChairInfos().size(), 1u);
    EXPECT_EQ(cfg->ChairInfos()[0]->idx, 0);
}

TEST(SeatLayout, CopyDataWithoutASourceLogsAndCopiesNothing) {
    ConsoleLines console;
    ChairCfg cfg;
    // A name and one seat are set first, so a copy that cleared the fields before checking its
    // source would be caught.
    cfg._sceneName = "kept";
    cfg._chairInfos.push_back(std::make_shared<ChairInfo>());
    cfg.CopyData(nullptr);
    EXPECT_EQ(cfg.SceneName(), "kept");
    EXPECT_EQ(cfg.ChairInfos().size(), 1u);
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_THAT(console.lines[0], HasSubstr("error: ChairCfg.CopyData"));
}

TEST(SeatLayout, DefaultsAndTheSceneComponentFromATemplate) {
    ChairCfg fresh;
    EXPECT_TRUE(fresh.ChairInfos().empty());
    EXPECT_EQ(fresh.TOTAL_ROLE_COUNT, 20);
    EXPECT_EQ(fresh.ON_AUDIO_COUNT, 9);
    EXPECT_EQ(fresh.OFF_AUDIO_COUNT, 11);
    EXPECT_EQ(static_cast<int>(ChairInfo().type), 0);  // no member 0: a new seat has no kind yet
    EXPECT_EQ(static_cast<int>(ChairType::ON_AUDIO), 1);
    EXPECT_EQ(static_cast<int>(ChairType::OFF_AUDIO), 2);
    EXPECT_EQ(static_cast<int>(ChairHeightType::High), 1);

    Engine::Engine engine;
    Catalog::ObjectTemplate t;
    std::string error;
    // The seat pose: turned to face -x, at (2, 0, 3); the counts are not overridden, and the
    // seat list does not match them.
    ASSERT_TRUE(
        Catalog::ObjectTemplate::Parse(R"({"name": "Room", "components": [{"type": "AudioRoomChairCfgMgr", "fields": {
        "_sceneName": "AudioRoom_02",
        "_chairInfos": [{"idx": 0, "serverIdx": 1, "name": "mic 1", "type": 1, "heightType": 1,
                         "matrix4X4": [0, 0, -1, 2,  0, 1, 0, 0,  1, 0, 0, 3,  0, 0, 0, 1], "HUDWorldPos": [2, 1.8, 3]}]}}]})",
                                       t, error))
        << error;
    auto room = t.Instantiate(nullptr);
    auto mgr = room->GetComponent<AudioRoomChairCfgMgr>();
    ASSERT_TRUE(mgr);
    EXPECT_EQ(mgr->TOTAL_ROLE_COUNT, 20);
    EXPECT_EQ(mgr->ON_AUDIO_COUNT, 9);
    EXPECT_EQ(mgr->OFF_AUDIO_COUNT, 11);
    ASSERT_EQ(mgr->ChairInfos().size(), 1u);
    const auto& seat = *mgr->ChairInfos()[0];
    EXPECT_EQ(seat.type, ChairType::ON_AUDIO);
    EXPECT_EQ(seat.heightType, ChairHeightType::High);
    // A role takes the matrix's translation as its position and its rotation as orientation.
    EXPECT_TRUE(Near(Engine::MatrixPosition(seat.matrix4X4), {2, 0, 3}));
    // The matrix is written row by row, so the fourth number of each row is the translation. The
    // third column, (-1, 0, 0), is where +z ends up, which is a turn of 270 degrees about y.
    EXPECT_TRUE(SameRotation(Engine::MatrixRotation(seat.matrix4X4), Engine::Euler(0, 270, 0)));
    // The head-up display's point is a field of its own, here 1.8 above the seat's position; it is
    // not worked out from the matrix.
    EXPECT_TRUE(Near(seat.HUDWorldPos, {2, 1.8f, 3}));
}

}  // namespace
}  // namespace Tamsel
