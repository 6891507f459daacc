// The reference room's demo content (content/demo/remote/audioroom) built with the content
// builder, served and loaded through the content catalog: the scene with every object the
// room's code looks up by name, its seat layout and camera set-ups; the seat icons under their
// exact addresses; the effect and HUD templates; the models; the avatars' animator controller.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include "platform/anim/ControllerContent.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Scene.h"
#include "platform/mesh/SkinnedMeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/vcam/VirtualCamera.h"
#include "room/camera/AudioRoomCameraCfg.h"
#include "room/camera/CameraMgr.h"
#include "room/data/AudioRoomNetDataMgr_bak.h"
#include "room/logic/RoomManagers_bak.h"
#include "room/root/AppRoot_bak.h"
#include "room/seats/ChairCfg.h"
#include "room/seatsui/AudioRoomScene3dMgr_bak.h"
#include "tests/catalog/support/ContentFixture.h"

namespace Tamsel::Testing {
namespace {

using namespace Tamsel::Catalog;
using ::BaseGameManager_bak;
using Scene3dMgr = HotScripts::AudioRoom_Bak::AudioRoomScene3dMgr_bak;

// The address under which the catalog knows the scene; it is looked up as text, so it must match
// the content's path exactly.
constexpr const char* kScene = "Assets/Scenes/AudioRoom_Bak.scene";
// These names hold Chinese characters, spaces and an @ sign. They are compared byte for byte with
// the catalog's keys, so this source file's encoding matters as well.
const char* const kIcons[] = {"Assets/UI/AudioRoom/Icon/编组 3备份 2@2x.png",
                              "Assets/UI/AudioRoom/Icon/编组 5备份 3@2x.png",
                              "Assets/UI/AudioRoom/Icon/编组 4备份 3@2x.png"};

class RoomContentTest : public ContentFixture {
protected:
    // Runs the whole chain for each test: copy the content, build it, then load the catalog from
    // the test's server. Tests therefore see what a client would get and not the source files.
    void SetUp() override {
        ContentFixture::SetUp();
        // The recursive copy makes the last folder itself but not the folders above it.
        std::filesystem::create_directories(path("src/room"));
        std::filesystem::copy(TAMSEL_ROOM_CONTENT, path("src/room/audioroom"),
                              std::filesystem::copy_options::recursive);
        const Catalog::ContentBuildOptions options{"common", "catalog"};
        // The output folder www/room and the address /room/catalog.json used below belong
        // together; changing one means changing the other.
        built_ = Catalog::BuildContent(path("src/room"), path("www/room"), options);
        // A fatal failure in SetUp keeps the test body from running, so a broken build is reported
        // once with its own message instead of as a row of missing assets.
        ASSERT_TRUE(built_.ok) << built_.error;
        LoadCatalog(server_->url("/room/catalog.json"));
    }
    void TearDown() override {
        // The managers are reached through a static lookup and would otherwise carry over into the
        // next test. They go first, while the base fixture's engine is still there.
        BaseGameManager_bak::DestroyAll();
        ContentFixture::TearDown();
    }

    // A missing key is recorded as a failure and also gives null, so callers have to check before
    // they use the location. With several matches the first is taken.
    LocationPtr Locate(const std::string& key, const std::string& type) {
        LocationList found;
        EXPECT_TRUE(ContentCatalog::Instance().Locate(key, type, found)) << key;
        return found.empty() ? nullptr : found.front();
    }
    // Drives the operation to its end and hands back the instance. The checks are EXPECTs because
    // GoogleTest's fatal ones work only in functions returning void, so a failed load has to be
    // caught by the caller.
    std::shared_ptr<Engine::GameObject> Instantiate(const std::string& key) {
        auto location = Locate(key, "GameObject");
        if (!location) return nullptr;
        auto op = ContentCatalog::Instance().InstantiateAsync(location);
        EXPECT_TRUE(Finish(op));
        EXPECT_EQ(op->Status(), AsyncOperationStatus::Succeeded) << key << ": " << op->OperationException();
        return op->Result();
    }
    std::shared_ptr<Engine::Scene> LoadScene() {
        auto location = Locate(kScene, "SceneInstance");
        if (!location) return nullptr;
        auto op = ContentCatalog::Instance().LoadSceneAsync(location, Engine::LoadSceneMode::Additive);
        EXPECT_TRUE(Finish(op));
        EXPECT_EQ(op->Status(), AsyncOperationStatus::Succeeded) << op->OperationException() << console_;
        // The result is read only after success; the failure has been recorded above together with
        // the console text.
        if (op->Status() != AsyncOperationStatus::Succeeded) return nullptr;
        // The first frame: the root makes the managers, the camera rig's blends arrive.
        EXPECT_TRUE(StepsUntil([] { return BaseGameManager_bak::Instance<Scene3dMgr>() != nullptr; }));
        // One more frame after the managers appear, so that work they leave for their first update
        // has had its turn.
        engine_.Step(1.0f / 30);
        return op->Result().Scene;
    }
    // Looks only at the scene's top level and compares the full name; anything deeper is reached
    // through the transform's Find. Inactive objects are found too, which the seat layout test
    // needs.
    static std::shared_ptr<Engine::GameObject> Root(const Engine::Scene& scene, const std::string& name) {
        for (const auto& object : scene.GetRootGameObjects()) {
            if (object->name() == name) return object;
        }
        return nullptr;
    }

    // Kept so that a test can look into the catalog as it was built, apart from what the loaded
    // one answers.
    ContentBuildResult built_;
};

TEST_F(RoomContentTest, TheSceneHoldsEveryNamedObjectAndTheRootMakesTheManagers) {
    auto scene = LoadScene();
    ASSERT_TRUE(scene);
    // Each name is checked separately, so one run lists everything that is missing.
    for (const char* name : {"AppRoot", "DynamicRoot", "AudioRoomChairCfg", "Environment", "Main Camera",
                             "AudioRoomCameraCfg", "CameraRig", "MusicWall", "StageLights", "DiscoBall"}) {
        EXPECT_TRUE(Root(*scene, name)) << name;
    }
    EXPECT_TRUE(Root(*scene, "AppRoot")->GetComponent<HotScripts::AudioRoom_Bak::AppRoot_bak>());

    // The seat-button template, put away under the buttons' root by the seat manager: a sphere
    // collider and the label's object.
    auto hud = Root(*scene, "DynamicRoot")->transform().Find("ChairInfos_Root/SceneHUD");
    ASSERT_TRUE(hud);
    // Inactive but still found by its path, so it can serve as a template without being seen or
    // hit itself.
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_TRUE(hud->GetComponent<Physics::SphereCollider>());
    EXPECT_TRUE(hud->transform().Find("NameTip"));

    // The music wall's children, the stage lights and the camera on its tag.
    auto wall = Root(*scene, "MusicWall");
    for (const char* child : {"SongName", "Bg", "MusicBtn"}) EXPECT_TRUE(wall->transform().Find(child)) << child;
    // Compared through the layer's name, so the test holds whatever number the layer has.
    EXPECT_EQ(wall->transform().Find("MusicBtn")->layer(), Engine::LayerMask::NameToLayer("UI_3D"));
    EXPECT_EQ(Root(*scene, "StageLights")->transform().childCount(), 6);
    auto camera = Root(*scene, "Main Camera");
    EXPECT_EQ(camera->tag(), "MainCamera");
    EXPECT_TRUE(camera->GetComponent<Render::Camera>());

    // The walls and the twenty chairs collide on "Environment".
    const int environment = Engine::LayerMask::NameToLayer("Environment");
    auto walls = Root(*scene, "Environment")->transform().Find("Walls");
    auto chairs = Root(*scene, "Environment")->transform().Find("Chairs");
    ASSERT_TRUE(walls && chairs);
    EXPECT_EQ(walls->transform().childCount(), 4);
    ASSERT_EQ(chairs->transform().childCount(), 20);
    // Both groups go through the same check: a part needs the right layer and a box collider,
    // since either one alone would let a query on that layer miss it.
    for (const auto* group : {&walls->transform(), &chairs->transform()}) {
        for (const auto& part : group->children()) {
            EXPECT_EQ(part->layer(), environment) << part->name();
            EXPECT_TRUE(part->GetComponent<Physics::BoxCollider>()) << part->name();
        }
    }

    // The root ran on the first frame: five managers, the seat manager started, 60 fps.
    auto seats = BaseGameManager_bak::Instance<Scene3dMgr>();
    ASSERT_TRUE(seats);
    // One button for each seat in the layout, 9 on-mic and 11 audience.
    EXPECT_EQ(seats->chairBtns.size(), 20u);
    EXPECT_TRUE(BaseGameManager_bak::Instance<HotScripts::AudioRoom::AudioRoomNetDataMgr_bak>());
    EXPECT_EQ(engine_.targetFrameRate(), 60);
    // The gift effects' and role HUD's templates load too: no error at all.
    std::istringstream lines(console_);
    // The console text is split into lines and only the beginning of each is tested, so ordinary
    // logs and warnings pass while an error or exception from any part of the load fails the test.
    for (std::string line; std::getline(lines, line);) {
        EXPECT_FALSE(line.starts_with("error: ") || line.starts_with("exception: ")) << line;
    }
}

TEST_F(RoomContentTest, TheSeatLayoutHasNineOnMicAndElevenAudienceSeats) {
    auto scene = LoadScene();
    ASSERT_TRUE(scene);
    // The seat manager has copied the layout and put its object away.
    auto holder = Root(*scene, "AudioRoomChairCfg");
    ASSERT_TRUE(holder);
    // Putting the object away does not remove its component, so the layout can still be read from
    // it below.
    EXPECT_FALSE(holder->activeSelf());
    auto layout = holder->GetComponent<AudioRoomChairCfgMgr>();
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->TOTAL_ROLE_COUNT, 20);
    EXPECT_EQ(layout->ON_AUDIO_COUNT, 9);
    EXPECT_EQ(layout->OFF_AUDIO_COUNT, 11);
    EXPECT_EQ(layout->SceneName(), "AudioRoom_Bak");
    const auto& seats = layout->ChairInfos();
    // Fatal, because the loop and its split at 9 make sense only with the full list.
    ASSERT_EQ(seats.size(), 20u);
    // glm vectors have no ordering of their own, so the set is given one: x first, then y, then z.
    // Only exactly equal positions count as the same place.
    std::set<glm::vec3, bool (*)(const glm::vec3&, const glm::vec3&)> places(
        [](const glm::vec3& a, const glm::vec3& b) { return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z); });
    for (size_t i = 0; i < seats.size(); ++i) {
        const ChairInfo& seat = *seats[i];
        const bool onMic = i < 9;
        EXPECT_EQ(seat.idx, static_cast<int>(i));
        // The server's index starts again at 0 for the audience: seat 8 has 8, seat 9 has 0 and
        // seat 19 has 10. It identifies a seat only together with the type.
        EXPECT_EQ(seat.serverIdx, onMic ? seat.idx : seat.idx - 9);
        EXPECT_EQ(seat.type, onMic ? ChairType::ON_AUDIO : ChairType::OFF_AUDIO) << i;
        // On-mic seats on high chairs, audience seats on low ones: both heights are there.
        EXPECT_EQ(seat.heightType, onMic ? ChairHeightType::High : ChairHeightType::Low) << i;
        EXPECT_FALSE(seat.name.empty());
        // glm matrices are stored by columns, and the fourth column holds the translation.
        const glm::vec3 position(seat.matrix4X4[3]);
        places.insert(position);
        // The label floats over the seat; the pose turns on-mic seats to face the room.
        EXPECT_NEAR(seat.HUDWorldPos.x, position.x, 1e-4f);
        // More than 1.5 units above the seat's own position, with x unchanged, so the label hangs
        // straight over it.
        EXPECT_GT(seat.HUDWorldPos.y, position.y + 1.5f);
        // With w = 0 the translation drops out and only the seat's turn is left. On-mic seats come
        // out looking along -z, audience seats along +z.
        const glm::vec3 forward(seat.matrix4X4 * glm::vec4(0, 0, 1, 0));
        EXPECT_NEAR(forward.z, onMic ? -1.0f : 1.0f, 1e-4f) << i;
    }
    EXPECT_EQ(places.size(), 20u);  // no two seats in one place
    // Compared by position only: arriving and leaving happen at different places.
    EXPECT_NE(glm::vec3(layout->EntranceInfo()[3]), glm::vec3(layout->ExitInfo()[3]));
    EXPECT_LT(layout->EntranceInfo()[3].x, 0.0f);
}

TEST_F(RoomContentTest, TheCameraSetUpsNameTheirCamerasAndCoverTheSeats) {
    // The set-ups are part of the scene, so nothing below can be found until it is loaded.
    ASSERT_TRUE(LoadScene());
    auto cfg = AudioRoomCameraCfg::FindFirst();
    ASSERT_TRUE(cfg);
    // Pointers to the config's own members are stored, which is why the loop dereferences twice:
    // once for the shared pointer and once for the set-up.
    const std::pair<const std::shared_ptr<CM_Config>*, CMType> singles[] = {
        {&cfg->CM_FullView(), CMType::FullView},
        {&cfg->CM_FollowLook(), CMType::FollowLook},
        {&cfg->CM_RoleDetail(), CMType::RoleDetail},
        {&cfg->CM_ChairFollowLook(), CMType::ChairFollowLook}};
    for (const auto& [setup, type] : singles) {
        ASSERT_TRUE(*setup);
        EXPECT_EQ((*setup)->type, type);
        // The set-up refers to its camera weakly and does not keep it alive; a successful lock
        // shows that the link was resolved and the camera still exists.
        EXPECT_TRUE((*setup)->cm.lock()) << static_cast<int>(type);
    }
    // Only the end of the path is fixed, so the part before the bone's name may differ.
    EXPECT_THAT(cfg->CM_FollowLook()->lookTrName, ::testing::EndsWith("/Head"));
    EXPECT_THAT(cfg->CM_FollowLook()->followTrName, ::testing::EndsWith("/Hip"));
    ASSERT_EQ(cfg->CM_Foucs_ChairGroup().size(), 4u);
    std::set<int> covered;
    for (const auto& group : cfg->CM_Foucs_ChairGroup()) {
        EXPECT_EQ(group->type, CMType::Foucs_ChairGroup);
        EXPECT_TRUE(group->cm.lock());
        // Gathered in a set, so a seat that several groups show counts once. A size of 20 means
        // that as many different seats are covered as the layout has.
        covered.insert(group->chairIdxs.begin(), group->chairIdxs.end());
    }
    EXPECT_EQ(covered.size(), 20u);
    // The first group takes in exactly the on-mic seats, 0 to 8, so it has to change along with
    // the on-mic count.
    EXPECT_EQ(cfg->CM_Foucs_ChairGroup()[0]->chairIdxs, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // The rig sits beside the set-ups and takes the main camera.
    EXPECT_TRUE(Engine::FindObjectOfType<CameraMgr>());
}

TEST_F(RoomContentTest, TheSeatIconsKeepTheirAddressesThroughTheBuild) {
    for (const char* icon : kIcons) {
        const auto& entries = built_.catalog.entries;
        // Looked for in the build's own entries first and through the loaded catalog afterwards,
        // so a failure tells whether the build or the later lookup lost the address.
        EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&](const CatalogEntry& e) { return e.key == icon; }))
            << icon;
        auto location = Locate(icon, "Texture2D");
        ASSERT_TRUE(location) << icon;
        auto op = ContentCatalog::Instance().LoadAssetAsync<Texture2D>(location);
        ASSERT_TRUE(Finish(op));
        ASSERT_EQ(op->Status(), AsyncOperationStatus::Succeeded) << icon << ": " << op->OperationException();
        // Reading the width shows that the picture was really decoded, beyond the address being
        // known.
        EXPECT_EQ(op->Result()->width(), 32);
    }
}

TEST_F(RoomContentTest, TheEffectAndHudTemplatesAndTheModelsInstantiate) {
    // An address with the child paths expected under it. A slash goes one level deeper: the Text
    // object sits inside TalkBubble.
    const std::pair<const char*, std::vector<const char*>> templates[] = {
        {"Assets/Arts/Effect/Prefabs/Effect_CT_Love_Start.prefab", {"Ring", "Hearts"}},
        {"Assets/Arts/Effect/Prefabs/Effect_CT_Love_Gift.prefab", {"Heart", "Trail"}},
        {"Assets/Arts/Effect/Prefabs/Effect_CT_Love_Hit.prefab", {"Burst", "Sparks"}},
        {"Assets/Arts/AudioRoom/Prefabs/RoleHUDRoot.prefab", {"Audio", "Name", "TalkBubble", "TalkBubble/Text"}},
    };
    for (const auto& [key, children] : templates) {
        auto made = Instantiate(key);
        ASSERT_TRUE(made) << key;
        // Find starts at the instance itself, so the paths leave out its name.
        for (const char* child : children) EXPECT_TRUE(made->transform().Find(child)) << key << " " << child;
    }
    // The object's name differs from the file's: the address ends in RoleHUDRoot, the instance is
    // called HUDRoot. Code that searches by name needs the latter.
    EXPECT_EQ(Instantiate("Assets/Arts/AudioRoom/Prefabs/RoleHUDRoot.prefab")->name(), "HUDRoot");
    for (const char* model :
         {"Assets/Arts/AudioRoom/Models/Room_Walls.glb", "Assets/Arts/AudioRoom/Models/Chair_High.glb",
          "Assets/Arts/AudioRoom/Models/Chair_Low.glb"}) {
        auto made = Instantiate(model);
        ASSERT_TRUE(made) << model;
        // Even walls and chairs arrive with a skinned renderer, so code that looks for a plain
        // mesh renderer on these models would not find what is checked here.
        EXPECT_TRUE(made->GetComponentInChildren<Engine::SkinnedMeshRenderer>()) << model;
    }
}

TEST_F(RoomContentTest, TheAnimatorControllerHasEveryStateTheAvatarsPlayOnBothLayers) {
    std::shared_ptr<Engine::AnimatorController> controller;
    // A marker text that the callback overwrites in either outcome, with an empty string or a
    // message. The wait below therefore ends on failure as well, and the message can be shown.
    std::string error = "not done";
    Engine::LoadAnimatorControllerAsync("Assets/Arts/Animation/Mr_AudioRoom.controller",
                                        [&](std::shared_ptr<Engine::AnimatorController> c, const std::string& e) {
                                            controller = std::move(c);
                                            error = e;
                                        });
    ASSERT_TRUE(StepsUntil([&] { return error != "not done"; }));
    ASSERT_TRUE(controller) << error << console_;
    // At least two, since the loop at the end reads layers 0 and 1; further layers would be
    // allowed but are not looked at.
    ASSERT_GE(controller->layers().size(), 2u);
    // The names are matched exactly, including the mixed capitals and the space in "Stand_Personal
    // Show".
    const char* const states[] = {"Basic_Idle001",
                                  "Run",
                                  "Hello",
                                  "Sit_Down",
                                  "Basic_Sit_Idle001",
                                  "Basic_Sit_Idle002",
                                  "Basic_Sit_Idle003",
                                  "Basic_Sit_Idle004",
                                  "Sit_Idle002",
                                  "Sit_Idle003",
                                  "Sit_Idle004",
                                  "HighSit_Down",
                                  "Basic_HighSit_Idle001",
                                  "Basic_HighSit_Idle002",
                                  "Basic_HighSit_Idle003",
                                  "Basic_HighSit_Idle004",
                                  "Get_Up",
                                  "HighSit_Get_Up",
                                  "Sit_Talk001",
                                  "Sit_Talk002",
                                  "Sit_Talk003",
                                  "HighSit_Talk001",
                                  "HighSit_Talk002",
                                  "HighSit_Talk003",
                                  "Stand_Gift",
                                  "Stand_Gift_loop",
                                  "Stand_Gift_To_Idle",
                                  "Stand_Thank",
                                  "Stand_Cute",
                                  "Stand_Hit",
                                  "Stand_ShyHappy",
                                  "Stand_Personal Show",
                                  "Stand_Happy"};
    for (size_t layer = 0; layer < 2; ++layer) {
        for (const char* state : states) {
            // A state counts only if it also has a clip. One with the right name but no animation
            // fails just like a missing one, and the message gives the layer and the state.
            const auto& l = controller->layers()[layer];
            EXPECT_TRUE(
                std::any_of(l.states.begin(), l.states.end(),
                            [&](const Engine::AnimatorController::State& s) { return s.name == state && s.clip; }))
                << "layer " << layer << " " << state;
        }
    }
}

}  // namespace
}  // namespace Tamsel::Testing
