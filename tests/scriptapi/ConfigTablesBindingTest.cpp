// The configuration tables as the scripts reach them: each manager's Instance (none before
// the load), Find on both kinds, the id tables' lists, GetPoseAniConfig, and the records'
// fields with lists, texts that are none and Vector3_Custom.
#include "shell/config/ConfigTables.h"
#include "tests/scriptapi/ScriptApiFixture.h"

namespace Tamsel::Testing {
namespace {

// Fills the configuration tables from C++ and reads them back through script expressions. Store
// hands a finished table to the class entry found under the manager's name, and from then on the
// scripts see it as that manager's Instance. The test first looks at the managers with nothing
// stored, then calls StoreTables, loads a script that keeps one record in a global, and runs the
// cases against it. The stored instances are shared by the whole process, so TearDown clears them.
template <class M>
void Store(const std::shared_ptr<M>& table) {
    // A failed assertion returns from Store only; StoreTables goes on to the next table and the
    // test goes on as well, with the failure recorded.
    ASSERT_TRUE(FindConfigTableClass(M::kClassName)->store(table));
}

class ConfigTablesBindingTest : public ScriptApiFixture {
protected:
    void TearDown() override {
        ClearTableInstancesForTesting();
        ScriptApiFixture::TearDown();
    }

    void StoreTables() {
        auto poses = std::make_shared<PoseAniConfigMgr>();
        auto wave = std::make_shared<PoseAniConfig>();
        // Only some fields are set, so that the cases can also read the ones left alone: Icon
        // gives nil, IsCardAni and UseCustomOffset give false.
        wave->Id = 3;
        wave->Name = "wave";
        wave->DynamicAni = true;
        wave->AniCount = 2;
        // The second name is no text at all. It still counts as an element, so Count is 2 and
        // index 1 reads nil, while index 2 is an error.
        wave->AniNames = std::vector<TableText>{"wave_a", std::nullopt};
        wave->Offsets = std::vector<Vector3_Custom>{{1, 2, 3}};
        auto sit = std::make_shared<PoseAniConfig>();
        sit->Id = 7;
        sit->Name = "sit";
        poses->Add(3, wave);
        // With wave added first and sit second, configs[1] is sit and GetPoseAniConfig()[0] is
        // wave.
        poses->Add(7, sit);
        Store(poses);

        auto gifts = std::make_shared<GiftEffectConfigMgr>();
        auto rose = std::make_shared<GiftEffectConfig>();
        rose->Id = 1;
        rose->BornEffects = std::vector<int32_t>{10, 11};
        rose->ReceviedAnimation = "thank";
        gifts->Add(1, rose);
        Store(gifts);

        auto singles = std::make_shared<SingleGiftEffectConfigMgr>();
        auto spark = std::make_shared<SingleGiftEffectConfig>();
        spark->Id = 5;
        spark->AssetPath = "Assets/Effects/spark.template";
        spark->LifeTime = 1.5f;
        spark->AttachRigOffsets = std::vector<Vector3_Custom>{{0, 0.5f, 0}, {0, 1, 0}};
        singles->Add(5, spark);
        Store(singles);

        auto rooms = std::make_shared<AudioRoomAniConfigMgr>();
        auto stand = std::make_shared<AudioRoomAniConfig>();
        stand->Id = 2;
        stand->Stand_Idles = std::vector<TableText>{"idle_1"};
        rooms->Add(2, stand);
        Store(rooms);

        auto misc = std::make_shared<MiscConfigMgr>();
        misc->configsDic->Add("greeting", std::string("hello"));
        // A key that is present without a text is different from a missing key: Find('blank')
        // gives nil, but Find('other'), which was not added, gives the key back.
        misc->configsDic->Add("blank", std::nullopt);
        Store(misc);
    }
};

TEST_F(ConfigTablesBindingTest, ManagersFindAndRecordFields) {
    Debug("T = Tamsel");
    // Before anything is stored a table manager's Instance is nil, whereas ConfigMgr already has
    // an instance with both flags false.
    ExpectAll({
        {"T.PoseAniConfigMgr.Instance", "nil"},
        {"T.MiscConfigMgr.Instance", "nil"},
        {"T.ConfigMgr.Instance.HasInit", "false"},
        {"T.ConfigMgr.Instance.HasError", "false"},
    });
    StoreTables();
    // T is set again because this is a new load and globals of the earlier one are not relied on.
    // P and wave stay global so that each case below can use them.
    Debug(R"(
        T = Tamsel
        P = T.PoseAniConfigMgr.Instance
        wave = P:Find(3)
    )");
    // Lists from C++ keep their zero-based indices here, unlike Lua tables: BornEffects holds 10
    // and 11, so index 1 gives 11. Comparing GetPoseAniConfig()[0] with wave checks that both ways
    // lead to an equal record. FaceBSNameMgr is not among the stored tables, so its Instance is
    // still nil.
    ExpectAll({
        {"wave.Id", "3"},
        {"wave.Name", "wave"},
        {"wave.Icon", "nil"},
        {"wave.DynamicAni", "true"},
        {"wave.AniCount", "2"},
        {"wave.IsCardAni", "false"},
        {"wave.AniNames.Count", "2"},
        {"wave.AniNames[0]", "wave_a"},
        {"wave.AniNames[1]", "nil"},
        {"wave.AniNames[2]", "error: index 2 is out of range (Count 2)"},
        {"wave.AniNames[-1]", "error: out of range"},
        {"wave.UseCustomOffset", "false"},
        {"wave.Offsets[0]", "[1,2,3]"},
        {"wave.Offsets[0]:ToVector3() == Vector3(1, 2, 3)", "true"},
        {"wave.Offsets[0].y", "2.0"},
        {"wave.FriendshipUnlock", "false"},
        {"P:Find(7).AniNames", "nil"},
        {"P:Find(99)", "nil"},
        {"P.configs.Count", "2"},
        {"P.configs[1].Name", "sit"},
        {"P:GetPoseAniConfig().Count", "2"},
        {"P:GetPoseAniConfig()[0] == wave", "true"},
        {"(function() wave.Name = 'x' end)()", "error: no writable member 'Name'"},
        {"T.GiftEffectConfigMgr.Instance:Find(1).BornEffects[1]", "11"},
        {"T.GiftEffectConfigMgr.Instance:Find(1).FlyEffects", "nil"},
        {"T.GiftEffectConfigMgr.Instance:Find(1).ReceviedAnimation", "thank"},
        {"T.SingleGiftEffectConfigMgr.Instance:Find(5).LifeTime", "1.5"},
        {"T.SingleGiftEffectConfigMgr.Instance:Find(5).AssetPath", "Assets/Effects/spark.template"},
        {"T.SingleGiftEffectConfigMgr.Instance:Find(5).AttachRigOffsets[1]", "[0,1,0]"},
        {"T.AudioRoomAniConfigMgr.Instance:Find(2).Stand_Idles[0]", "idle_1"},
        {"T.AudioRoomAniConfigMgr.Instance.configs[0].Id", "2"},
        {"T.MiscConfigMgr.Instance:Find('greeting')", "hello"},
        {"T.MiscConfigMgr.Instance:Find('blank')", "nil"},
        {"T.MiscConfigMgr.Instance:Find('other')", "other"},
        {"T.FaceBSNameMgr.Instance", "nil"},
    });
}

}  // namespace
}  // namespace Tamsel::Testing
