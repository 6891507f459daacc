// One small manager of each table class, with the shapes that matter: none and empty lists,
// none texts, shared records, a record under two keys, floats that are not plain.
#pragma once

#include <limits>
#include <memory>
#include <vector>

#include "shell/config/ConfigTables.h"

namespace Tamsel::Testing {

// Builds the tables that the loader tests and the table tests share, wholly in memory and without
// reading a file. Each call makes new objects, so a test may change its copy without touching
// another's. Within one manager the list and the dictionary hold the same record pointers, and the
// tests check that this identity survives writing and reading. Keys, list positions and values are
// relied on by those tests, so a change here must be followed there.
inline TableList<TableText> Texts(std::initializer_list<TableText> items) { return std::vector<TableText>(items); }

inline std::vector<std::shared_ptr<ConfigTable>> SampleTables() {
    auto room = std::make_shared<AudioRoomAniConfigMgr>();
    auto sit = std::make_shared<AudioRoomAniConfig>();
    sit->Id = 1;
    sit->Name = "坐下";
    sit->Stand_Basic_Idles = Texts({"idle_a", "idle_b"});
    // An empty list, as opposed to the lists left unset on this record; the formats must keep the
    // two apart.
    sit->Stand_Idles = Texts({});
    sit->LowChair_Talks = Texts({"talk", std::nullopt});
    room->configs->push_back(sit);
    room->configsDic->Add(1, sit);

    auto gift = std::make_shared<GiftEffectConfigMgr>();
    for (int32_t id : {100, 101}) {
        auto g = std::make_shared<GiftEffectConfig>();
        g->Id = id;
        g->Name = "gift";
        // Holds a negative number and the largest 32-bit value, to cover the range.
        g->BornEffects = std::vector<int32_t>{id, -1, std::numeric_limits<int32_t>::max()};
        g->FlyEffects = std::vector<int32_t>{};
        g->ReceviedAnimation = "";
        gift->configs->push_back(g);
        gift->configsDic->Add(id, g);
    }

    auto pose = std::make_shared<PoseAniConfigMgr>();
    auto wave = std::make_shared<PoseAniConfig>();
    wave->Id = 7;
    wave->Name = "wave";
    wave->Icon = "Assets/UI/icon.png";
    wave->DynamicAni = true;
    wave->AniCount = 3;
    wave->AniNames = Texts({"a", "b"});
    wave->UseCustomOffset = true;
    // A very small value, one close to the largest float, and a negative zero whose sign plain
    // comparison would not show.
    wave->Offsets = std::vector<Vector3_Custom>{{1, -2.5f, 0.1f}, {1e-7f, 3.4e38f, -0.0f}};
    wave->FriendshipUnlock = true;
    auto still = std::make_shared<PoseAniConfig>();
    // Just the Id is set, so the other fields go through at their defaults, under a negative key.
    still->Id = -3;
    pose->configs->push_back(wave);
    pose->configs->push_back(still);
    pose->configs->push_back(nullptr);
    pose->configsDic->Add(7, wave);
    pose->configsDic->Add(-3, still);
    pose->configsDic->Add(70, wave);  // one record under two keys

    auto single = std::make_shared<SingleGiftEffectConfigMgr>();
    auto spark = std::make_shared<SingleGiftEffectConfig>();
    spark->Id = 5;
    spark->AssetPath = "Assets/Effects/spark.prefab";
    spark->LifeTime = 2.5f;
    // One third has no exact binary form, so it shows whether the text of a float has enough
    // digits.
    spark->ActiveDelayTime = 1.0f / 3;
    spark->FollowRigModes = std::vector<int32_t>{0, 1};
    spark->AttachRigPaths = Texts({"Hips/Spine"});
    spark->AttachRigOffsets = std::vector<Vector3_Custom>{{0, 1.75f, std::numeric_limits<float>::infinity()}};
    single->configs->push_back(spark);
    single->configsDic->Add(5, spark);

    auto body = std::make_shared<BodyParamNameMgr>();
    body->configsDic->Add("Arm", "手臂");
    body->configsDic->Add("Leg", std::nullopt);
    auto cloth = std::make_shared<ClothBSNameMgr>();
    // No dictionary at all, where the untouched ErrorCodeConfigMgr below keeps the one it was
    // constructed with.
    cloth->configsDic.reset();  // none
    auto errors = std::make_shared<ErrorCodeConfigMgr>();
    auto face = std::make_shared<FaceBSNameMgr>();
    face->configsDic->Add("bs_smile", "BlendShape.Smile");
    auto misc = std::make_shared<MiscConfigMgr>();
    misc->configsDic->Add("", "empty name");
    // misc must stay last: the tool test in TablesTest.cpp leaves the asset of the last table on
    // disk and expects its class to be MiscConfigMgr.
    return {room, gift, pose, single, body, cloth, errors, face, misc};
}

}  // namespace Tamsel::Testing
