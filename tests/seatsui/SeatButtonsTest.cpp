// The reference room's seats: the buttons over a hand-made layout and "SceneHUD" template,
// their states with icons loaded from a hand-made catalog (held and let go in any order), the
// touch radius against the main camera, and taps that reach the local room server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <deque>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/events/EventCenter.h"
#include "platform/catalog/AsyncOperation.h"
#include "platform/catalog/ContentCatalog.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Random.h"
#include "platform/image/Image.h"
#include "platform/mesh/Renderer.h"
#include "platform/mesh/Texture2D.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsRaycaster.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/PointerTimeline.h"
#include "room/data/AudioRoomNetDataMgr_bak.h"
#include "room/seatsui/AudioRoomScene3dMgr_bak.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/HandMadeCatalog.h"

namespace {

using namespace Tamsel;
using Tamsel::HotScripts::AudioRoom::AudioRoomNetDataMgr_bak;
using Tamsel::HotScripts::AudioRoom::ChairChangeMsg;
using Tamsel::HotScripts::AudioRoom::NetEventDefine;
using Tamsel::HotScripts::AudioRoom::RoleData;
using Tamsel::HotScripts::AudioRoom_Bak::AudioRoomScene3dMgr_bak;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
using State = ChairBtn_bak::ChairState;
using GameObjectPtr = std::shared_ptr<Engine::GameObject>;

// A 2 by 2 opaque white picture: 4 pixels of 4 bytes make the 16 bytes assigned. The three icons
// share this content, so tests tell them apart by texture name and not by pixels.
std::string Png() {
    Image::Image image;
    image.width = image.height = 2;
    image.rgba.assign(16, 255);
    std::string png, error;
    Image::EncodePng(image, png, error);
    return png;
}

// Returns the lower bound for every request, which turns random choices into fixed ones and lets
// the tap tests name the exact member and seat they expect.
class FirstOf : public Engine::RandomSource {
public:
    int Int(int lo, int) override { return lo; }
    float Float(float lo, float) override { return lo; }
};

// The template's parts; a test may leave any out.
struct HudParts {
    bool renderer = true;
    bool collider = true;
    bool nameTip = true;
    // The third number blends the touch radius between following the camera distance at 0 and
    // keeping the authored size at 1. The default therefore makes the radius change as soon as
    // there is a main camera.
    glm::vec4 scale{1, 0, 0, 0};
};

// Builds a room out of plain game objects and runs it frame by frame. The managers, the event
// centre and the catalog are process-wide, so they are reset on both sides of a test. Icon loads
// go through a real catalog in a temporary folder, and the names in held decide which of them may
// finish.
class Seats : public ::testing::Test {
protected:
    void SetUp() override {
        BaseGameManager_bak::ResetForTesting();
        Common::EventCenter::ResetForTesting();
        Catalog::ContentCatalog::ResetForTesting();
        // The process id and the test name keep test processes that run at the same time out of
        // each other's folders. The folder is removed first in case an earlier run left one
        // behind.
        folder =
            std::filesystem::temp_directory_path() / ("tamsel-seats-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        Testing::RegisterHandMadeCatalog(folder.string(), "icons",
                                         {{ChairBtn_bak::kOccupyingIcon, "Texture2D", Png()},
                                          {ChairBtn_bak::kIdleOnMicIcon, "Texture2D", Png()},
                                          {ChairBtn_bak::kIdleAudienceIcon, "Texture2D", Png()}});
        // The predicate looks into held each time it is asked, so a test can hold or let go a load
        // at any moment by changing the set.
        Catalog::OperationRunner::Instance().SetHoldForTesting(
            [this](const Catalog::AsyncOperationBase& op) { return held.count(op.DebugName()) > 0; });
    }
    void TearDown() override {
        // The hold predicate captures this fixture, so it goes first, before the fixture's members
        // can disappear beneath it. The managers are then destroyed while their registry can still
        // find them; either may be missing, hence the null checks.
        Catalog::OperationRunner::Instance().SetHoldForTesting(nullptr);
        if (auto seats = BaseGameManager_bak::Instance<AudioRoomScene3dMgr_bak>()) seats->OnDestroy();
        if (auto server = BaseGameManager_bak::Instance<AudioRoomNetDataMgr_bak>()) server->OnDestroy();
        BaseGameManager_bak::ResetForTesting();
        Common::EventCenter::ResetForTesting();
        Catalog::ContentCatalog::ResetForTesting();
        // The event is static and one test subscribes a lambda that refers to a local variable.
        // Left in place, it would be called with a dangling reference by the next room.
        AudioRoomScene3dMgr_bak::OnInitScene3dData.Clear();
        Engine::Random::SetSource(nullptr);
        std::filesystem::remove_all(folder);
    }

    // Seats 0..count-1, the first nine on-mic, each with its label anchor at (idx, 1, 0).
    GameObjectPtr Layout(int count) {
        auto go = Engine::GameObject::Create("SeatLayout");
        auto layout = go->AddComponent<AudioRoomChairCfgMgr>();
        for (int i = 0; i < count; ++i) {
            auto seat = std::make_shared<ChairInfo>();
            seat->idx = i;
            // Server indices start again at 0 for the audience, so seat 12 becomes 12 - 9 = 3, the
            // same number as on-mic seat 3. Lookups by server index therefore need the seat type
            // as well.
            seat->serverIdx = i < 9 ? i : i - 9;
            seat->name = "Seat" + std::to_string(i);
            seat->type = i < 9 ? ChairType::ON_AUDIO : ChairType::OFF_AUDIO;
            seat->HUDWorldPos = {static_cast<float>(i), 1, 0};
            layout->_chairInfos.push_back(seat);
        }
        // Sets just the translation column of the entrance matrix and leaves the exit matrix
        // alone, so the tests can tell a copied value from a default one.
        layout->_entranceInfo[3] = glm::vec4(0, 0, -5, 1);
        return go;
    }
    GameObjectPtr Hud(const HudParts& parts = {}) {
        auto hud = Engine::GameObject::Create("SceneHUD");
        if (parts.renderer) {
            auto material = std::make_shared<Engine::Material>("HudIcon", "Unlit/Transparent");
            material->SetColor("_Scale", parts.scale);
            hud->AddComponent<Engine::MeshRenderer>()->set_sharedMaterial(material);
        }
        // This 0.5 is the authored radius that the buttons remember and scale from; the expected
        // radii in the tests below depend on it.
        if (parts.collider) hud->AddComponent<Physics::SphereCollider>()->radius = 0.5f;
        if (parts.nameTip) {
            auto tip = Engine::GameObject::Create("NameTip");
            tip->SetParent(hud);
            tip->AddComponent<Render::TextMeshPro>();
        }
        return hud;
    }
    // A room scene with `count` seats and the template, its seat manager made and started.
    std::shared_ptr<AudioRoomScene3dMgr_bak> Room(int count, const HudParts& parts = {}) {
        dynamicRoot = Engine::GameObject::Create("DynamicRoot");
        Layout(count);
        Hud(parts);
        auto seats = BaseGameManager_bak::NewMgr<AudioRoomScene3dMgr_bak>(0);
        seats->Start();
        return seats;
    }
    // A main camera `distance` in front of seat 0's label anchor, with a physics raycaster.
    std::shared_ptr<Render::Camera> MainCamera(float distance) {
        auto go = Engine::GameObject::Create("Main Camera");
        go->set_tag("MainCamera");
        go->transform().set_position({0, 1, -distance});
        auto camera = go->AddComponent<Render::Camera>();
        go->AddComponent<Physics::PhysicsRaycaster>();
        return camera;
    }
    std::shared_ptr<AudioRoomNetDataMgr_bak> Server() {
        auto server = BaseGameManager_bak::NewMgr<AudioRoomNetDataMgr_bak>();
        // The seat manager is looked up at each call instead of being captured, so the server may
        // be made before or after it. When the manager is gone, or has dropped its layout, the
        // server gets null.
        server->chairLayoutSource = []() -> const ChairLayout* {
            auto seats = BaseGameManager_bak::Instance<AudioRoomScene3dMgr_bak>();
            return seats ? seats->sceneCfg.get() : nullptr;
        };
        return server;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0f / 30);
    }
    // Steps until no icon load of the button is pending (at most a second).
    void UntilLoaded(const ChairBtn_bak& button) {
        for (int i = 0; i < 30 && button.pendingIconLoads() > 0; ++i) Frames(1);
        // A fatal assertion in a helper leaves the helper but not the calling test, so after a
        // timeout the caller's own checks still run and may fail as well.
        ASSERT_EQ(button.pendingIconLoads(), 0u);
    }
    // Loaded textures carry the name of their catalog entry, which makes the result comparable
    // with the icon constants. The button must have a renderer, since hudIcon is used unchecked.
    static std::string IconOf(ChairBtn_bak& button) {
        auto texture = button.hudIcon->material()->mainTexture();
        return texture ? texture->name() : "none";
    }

    // Declared first, so it is built before the other members and destroyed after them, including
    // the game object pointer below.
    Engine::Engine engine;
    Testing::ConsoleLines console;
    std::filesystem::path folder;
    // Debug names of the catalog operations that must not finish yet; empty means that nothing is
    // held back.
    std::set<std::string> held;
    GameObjectPtr dynamicRoot;
};

TEST_F(Seats, TwentySeatsGetTwentyLabelledButtonsUnderTheirRootInLayoutOrder) {
    std::vector<int> raised;
    // Subscribed before the room is made, since the event is raised while it is being set up. The
    // single 0 expected below is the scene id that Room passes to NewMgr.
    AudioRoomScene3dMgr_bak::OnInitScene3dData += Common::Delegate<int>([&](int id) { raised.push_back(id); });
    auto seats = Room(20);
    EXPECT_THAT(raised, ElementsAre(0));
    ASSERT_EQ(seats->chairBtns.size(), 20u);
    ASSERT_TRUE(seats->btnRoot);
    EXPECT_EQ(seats->btnRoot->name(), "ChairInfos_Root");
    EXPECT_EQ(seats->btnRoot->transform().parent(), dynamicRoot);
    // The template sits inactive under the root, on the layer the pointer raycaster reaches.
    auto hud = seats->btnRoot->transform().Find("SceneHUD");
    ASSERT_TRUE(hud);
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_EQ(hud->layer(), Engine::LayerMask::NameToLayer("UI_3D"));
    // The scene's own layout component is switched off once copied.
    EXPECT_FALSE(Engine::FindObjectOfType<AudioRoomChairCfgMgr>());

    Frames(1);  // the buttons' first run labels them
    for (int i = 0; i < 20; ++i) {
        auto& button = *seats->chairBtns[i];
        SCOPED_TRACE(i);
        // Compares pointers, so a button must share the very seat record of the manager's layout,
        // in the same order, and not hold an equal copy.
        EXPECT_EQ(button.chairInfo, seats->sceneCfg->ChairInfos()[i]);
        EXPECT_EQ(button.gameObject()->transform().parent(), seats->btnRoot);
        EXPECT_TRUE(button.gameObject()->activeSelf());
        EXPECT_EQ(button.gameObject()->layer(), Engine::LayerMask::NameToLayer("UI_3D"));
        EXPECT_EQ(button.nameText->text, std::to_string(i) + ":Seat" + std::to_string(i));
        EXPECT_EQ(button.nameText->color,
                  i < 9 ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 0, 1, 1));  // red on-mic, blue audience
        EXPECT_EQ(button.gameObject()->transform().position(), glm::vec3(i, 1, 0));
        EXPECT_EQ(button.State(), State::Idle);
    }
}

TEST_F(Seats, LookupsFindTheFirstMatchingSeatAndButton) {
    auto seats = Room(20);
    EXPECT_EQ(seats->GetChairInfo(12)->name, "Seat12");
    EXPECT_EQ(seats->GetChairBtn(12)->chairInfo->idx, 12);
    EXPECT_FALSE(seats->GetChairInfo(20));
    EXPECT_FALSE(seats->GetChairBtn(-1));
    // Server index 3 is both on-mic seat 3 and audience seat 12: the kind decides.
    EXPECT_EQ(seats->GetChairInfoByServerId(3, ChairType::ON_AUDIO)->idx, 3);
    EXPECT_EQ(seats->GetChairInfoByServerId(3, ChairType::OFF_AUDIO)->idx, 12);
    EXPECT_EQ(seats->GetChairBtnByServerId(3, ChairType::OFF_AUDIO)->chairInfo->idx, 12);
    // Twenty seats leave 20 - 9 = 11 for the audience, with server indices 0 to 10, so 11 is the
    // first one that does not exist.
    EXPECT_FALSE(seats->GetChairInfoByServerId(11, ChairType::OFF_AUDIO));
    EXPECT_EQ(seats->GetEntranceInfo()[3], glm::vec4(0, 0, -5, 1));
    // Layout sets no exit, so the identity matrix comes back.
    EXPECT_EQ(seats->GetExitInfo(), glm::mat4(1.0f));
}

TEST_F(Seats, AfterOnDestroyTheButtonsAreGoneAndEveryLookupGivesNone) {
    auto seats = Room(3);
    auto button = seats->GetChairBtn(1);
    auto root = seats->btnRoot;
    ASSERT_TRUE(button);
    seats->OnDestroy();
    // The shared pointers still keep the objects in memory, so the check is whether the engine
    // regards them as destroyed, not whether the pointers are null.
    EXPECT_FALSE(Engine::IsAlive(button));
    EXPECT_FALSE(Engine::IsAlive(root));
    EXPECT_FALSE(seats->sceneCfg);
    EXPECT_FALSE(seats->GetChairInfo(1));
    EXPECT_FALSE(seats->GetChairBtn(1));
    EXPECT_FALSE(seats->GetChairInfoByServerId(1, ChairType::ON_AUDIO));
    EXPECT_FALSE(seats->GetChairBtnByServerId(1, ChairType::ON_AUDIO));
    // The entrance falls back to identity although the layout had set a translation, so callers
    // get a usable matrix even without a scene.
    EXPECT_EQ(seats->GetEntranceInfo(), glm::mat4(1.0f));
    // The server finds no seat either.
    auto server = Server();
    EXPECT_FALSE(server->GetEmptyChair());
    EXPECT_FALSE(server->IsChairEmpty(0));
}

struct StateCase {
    const char* name;
    int seat;  // 0 on-mic, 12 audience
    State state;
    bool iconShown;
    bool touchable;
    const char* texture;  // after the loads
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class StateTable : public Seats, public ::testing::WithParamInterface<StateCase> {};

TEST_P(StateTable, EachStateSetsIconTouchAreaAndTexture) {
    const auto& c = GetParam();
    auto seats = Room(20);
    Frames(1);
    auto& button = *seats->GetChairBtn(c.seat);
    // The load from the first run has to finish here; otherwise it would be counted along with the
    // one that the state change below starts.
    UntilLoaded(button);  // the first run shows the free-seat icon
    button.set_State(c.state);
    // The two Idle cases set the state that the button already has and still expect one load, so
    // set_State must not return early when the state is unchanged.
    EXPECT_EQ(button.pendingIconLoads(), c.state == State::Occupied ? 0u : 1u);  // Occupied loads nothing
    UntilLoaded(button);
    EXPECT_EQ(button.State(), c.state);
    EXPECT_EQ(button.hudIcon->enabled(), c.iconShown);
    EXPECT_EQ(button.collider->enabled(), c.touchable);
    EXPECT_EQ(IconOf(button), c.texture);
}

INSTANTIATE_TEST_SUITE_P(
    States, StateTable,
    ::testing::Values(StateCase{"IdleOnMic", 0, State::Idle, true, true, ChairBtn_bak::kIdleOnMicIcon},
                      StateCase{"IdleAudience", 12, State::Idle, true, true, ChairBtn_bak::kIdleAudienceIcon},
                      StateCase{"OccupyingOnMic", 0, State::Occupying, true, false, ChairBtn_bak::kOccupyingIcon},
                      StateCase{"OccupyingAudience", 12, State::Occupying, true, false, ChairBtn_bak::kOccupyingIcon},
                      // Occupied keeps the texture it had.
                      StateCase{"OccupiedOnMic", 0, State::Occupied, false, false, ChairBtn_bak::kIdleOnMicIcon},
                      StateCase{"OccupiedAudience", 12, State::Occupied, false, false,
                                ChairBtn_bak::kIdleAudienceIcon}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Seats, BackInIdleTheIconAndTouchAreaReturnAndAValueOutsideTheStatesChangesNothing) {
    auto seats = Room(1);
    Frames(1);
    auto& button = *seats->GetChairBtn(0);
    button.set_State(State::Occupying);
    UntilLoaded(button);
    button.set_State(State::Occupied);
    EXPECT_FALSE(button.hudIcon->enabled());
    EXPECT_FALSE(button.collider->enabled());
    // Icon and touch area come back at once, before the new load has finished. Until then the icon
    // shows the texture it had before.
    button.set_State(State::Idle);
    EXPECT_TRUE(button.hudIcon->enabled());
    EXPECT_TRUE(button.collider->enabled());
    UntilLoaded(button);
    EXPECT_EQ(IconOf(button), ChairBtn_bak::kIdleOnMicIcon);  // loaded again

    // Cast from a number outside the enumeration. The button was just brought to rest in Idle with
    // no load pending, so any load or switch seen after this would come from the bad value.
    button.set_State(static_cast<State>(7));
    EXPECT_EQ(button.pendingIconLoads(), 0u);
    EXPECT_TRUE(button.hudIcon->enabled());
    EXPECT_TRUE(button.collider->enabled());
}

TEST_F(Seats, TheEarlierLoadShownLastWhenItCompletesAfterALaterStateChange) {
    // Filled before the room exists, so that even the load started by the button's first run is
    // held.
    held = {ChairBtn_bak::kOccupyingIcon, ChairBtn_bak::kIdleOnMicIcon};
    auto seats = Room(1);
    Frames(1);
    auto& button = *seats->GetChairBtn(0);
    button.set_State(State::Occupying);  // free-seat, then occupying icon asked for
    button.set_State(State::Idle);       // and the free-seat icon again
    Frames(5);
    // One load from the first run and one from each of the two state changes. Nothing is cancelled
    // or merged when a newer request comes in, and five frames have not let a held load through.
    EXPECT_EQ(button.pendingIconLoads(), 3u);
    EXPECT_EQ(IconOf(button), "none");

    held.erase(ChairBtn_bak::kIdleOnMicIcon);  // both free-seat loads first
    // Stops at one pending load instead of using UntilLoaded, because the occupying icon is still
    // held and waiting for zero would time out.
    for (int i = 0; i < 30 && button.pendingIconLoads() > 1; ++i) Frames(1);
    EXPECT_EQ(IconOf(button), ChairBtn_bak::kIdleOnMicIcon);
    held.clear();  // the occupying icon arrives last and stays, though the seat is free
    UntilLoaded(button);
    // Completion order decides the texture, not request order: the result of a load is applied
    // without comparing it with the current state. Code that changes the state quickly can
    // therefore end up with an icon that does not match it.
    EXPECT_EQ(IconOf(button), ChairBtn_bak::kOccupyingIcon);
    EXPECT_EQ(button.State(), State::Idle);
}

TEST_F(Seats, ALoadCompletingAfterItsButtonIsGoneIsNotAppliedAndIsReleased) {
    held = {ChairBtn_bak::kIdleOnMicIcon, ChairBtn_bak::kIdleAudienceIcon};
    auto seats = Room(10);  // seat 9 is the one audience seat
    Frames(1);
    auto gone = seats->GetChairBtn(0);
    // Keeps the material beyond its button, so that the test can still look for a texture applied
    // after the button was destroyed.
    auto material = gone->hudIcon->material();
    auto kept = seats->GetChairBtn(9);
    Engine::DestroyImmediate(gone->gameObject());
    auto& catalog = Catalog::ContentCatalog::Instance();
    // No icon has been delivered yet, so the catalog tracks nothing, and the count at the end
    // comes entirely from the loads let go below.
    EXPECT_EQ(catalog.trackedCount(), 0u);

    held.clear();
    UntilLoaded(*kept);
    // UntilLoaded watches just the audience button; these frames give the loads of the other
    // seats, and the one without a button, time to finish.
    Frames(3);
    EXPECT_EQ(material->mainTexture(), nullptr);  // not applied
    EXPECT_EQ(IconOf(*kept), ChairBtn_bak::kIdleAudienceIcon);
    // The nine live buttons' icons stay loaded; the destroyed button's went back to the catalog.
    EXPECT_EQ(catalog.trackedCount(), 9u);
}

struct RadiusCase {
    const char* name;
    glm::vec4 scale;
    float radius;
};

void PrintTo(const RadiusCase& c, std::ostream* os) { *os << c.name; }

class RadiusTable : public Seats, public ::testing::WithParamInterface<RadiusCase> {};

// The blend runs from the distance-based radius to the authored one. Halfway at 10 units gives
// (5.7735 + 0.5) / 2 = 3.13675. Blend values outside 0 to 1 are clamped, so 3 acts like 1 and -2
// like 0.
TEST_P(RadiusTable, TheTouchRadiusFollowsTheCameraDistanceAsScaleAsks) {
    const auto& c = GetParam();
    HudParts parts;
    parts.scale = c.scale;
    auto seats = Room(1, parts);
    MainCamera(10);
    Frames(1);
    EXPECT_NEAR(seats->GetChairBtn(0)->collider->radius, c.radius, 1e-4);
    // The remembered starting size stays 0.5 even after the collider has grown. If it followed the
    // collider, the radius would be scaled again from its own result in each frame.
    EXPECT_FLOAT_EQ(seats->GetChairBtn(0)->initHudScale, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Radii, RadiusTable,
                         ::testing::Values(RadiusCase{"ConstantOnScreen", {1, 0, 0, 0}, 5.7735f},
                                           RadiusCase{"Authored", {1, 0, 1, 0}, 0.5f},
                                           RadiusCase{"Halfway", {1, 0, 0.5f, 0}, 3.13675f},
                                           RadiusCase{"BlendClampedAboveOne", {1, 0, 3, 0}, 0.5f},
                                           RadiusCase{"BlendClampedBelowZero", {1, 0, -2, 0}, 5.7735f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Seats, WithoutAMainCameraTheRadiusStaysAndACameraLaterIsFound) {
    auto seats = Room(1);
    Frames(3);
    auto& button = *seats->GetChairBtn(0);
    EXPECT_FLOAT_EQ(button.collider->radius, 0.5f);
    auto camera = MainCamera(10);
    Frames(1);
    EXPECT_NEAR(button.collider->radius, 5.7735f, 1e-4);
    // Put back by hand to a value that scaling from 10 units would overwrite. If the button went
    // on using the destroyed camera, the radius would jump back to 5.7735.
    button.collider->radius = 0.5f;
    Engine::DestroyImmediate(camera->gameObject());
    Frames(2);
    EXPECT_FLOAT_EQ(button.collider->radius, 0.5f);
}

class Taps : public Seats {
protected:
    void SetUp() override {
        Seats::SetUp();
        router = Engine::GameObject::Create("PointerRouter")->AddComponent<UI::PointerRouter>();
        Engine::Random::SetSource(std::make_shared<FirstOf>());  // one member on seat 0
    }
    // Turns events into short texts so that a test can compare a whole sequence: a successful move
    // from seat 0 to seat 1 by member 0 reads "chair 0 0>1 ok". The handlers capture the fixture,
    // and the reset of the event centre in TearDown removes them.
    void Listen() {
        using Common::Delegate;
        Common::EventCenter::AddListener(NetEventDefine::OnReqChairIdChangedRsp,
                                         Delegate<std::shared_ptr<ChairChangeMsg>>(
                                             [this](std::shared_ptr<ChairChangeMsg> m) {
                                                 seen.push_back("chair " + std::to_string(m->t) + " " +
                                                                std::to_string(m->t1) + ">" + std::to_string(m->t2) +
                                                                (m->t3 ? " ok" : " no"));
                                             },
                                             this));
        Common::EventCenter::AddListener(
            NetEventDefine::OnRoleEnterNtf,
            Delegate<std::shared_ptr<RoleData>>(
                [this](std::shared_ptr<RoleData> r) { seen.push_back("enter " + r->name); }, this));
    }
    // A tap at the screen's centre, where the camera sees seat 0's button.
    void TapCentre() {
        const glm::vec2 centre{Render::Screen::width() / 2.0f, Render::Screen::height() / 2.0f};
        // Frames are counted from the current one, so a test can tap more than once. Press and
        // release lie two frames apart, and two more frames run after the release for the click to
        // be delivered.
        const int now = engine.time().frameCount;
        UI::PointerTimeline(engine, *router).Down(now + 1, centre).Up(now + 3, centre).RunTo(now + 5);
    }
    // Picks out the lines with the marker that a button writes on a click, so other console output
    // does not disturb the comparison.
    std::vector<std::string> Clicks() const {
        std::vector<std::string> clicks;
        for (const auto& line : console.lines) {
            if (line.find("@@@") != std::string::npos) clicks.push_back(line);
        }
        return clicks;
    }

    std::shared_ptr<UI::PointerRouter> router;
    std::vector<std::string> seen;
};

TEST_F(Taps, ATapWithoutALocalMemberOnlyWritesTheLine) {
    auto seats = Room(2);
    auto server = Server();
    Listen();
    // With the default scale both touch spheres grow large and overlap the centre ray. Seat 0's
    // surface is met first, at 10 - 5.7735 = 4.2265 units; seat 1 lies one unit to the side and is
    // met slightly later.
    MainCamera(10);
    Frames(2);
    TapCentre();
    EXPECT_THAT(Clicks(), ElementsAre("log: @@@点击了座位:0"));
    EXPECT_TRUE(seen.empty());
}

TEST_F(Taps, ATapMovesTheLocalMemberThroughTheServerAndATakenSeatCannotBeTapped) {
    HudParts authored;  // touch areas of their authored size, so that only the seat in view is hit
    authored.scale = {1, 0, 1, 0};
    auto seats = Room(2, authored);
    auto server = Server();
    server->ReqInitRoomInfos();  // member 0 on seat 0
    // Makes member 0 the local one, which the tap needs: without a local member record it would
    // end after writing its line.
    server->TEST_SELF_ID(0);
    // The camera looks at seat 1's button from 10 units.
    auto camera = MainCamera(10);
    camera->gameObject()->transform().set_position({1, 1, -10});
    // Listening starts after the members are in place, so seen holds just what the tap causes.
    Listen();
    Frames(2);
    TapCentre();
    EXPECT_THAT(Clicks(), ElementsAre("log: @@@点击了座位:1"));
    EXPECT_THAT(seen, ElementsAre("chair 0 0>1 ok"));
    EXPECT_EQ(server->GetSelfRoleData()->chairId, 1);

    seats->GetChairBtn(1)->set_State(State::Occupied);
    // The state was set by hand to switch off the collider. The ray now finds nothing at the
    // centre, so both counts stay at the one entry from the first tap.
    TapCentre();
    EXPECT_EQ(Clicks().size(), 1u);  // its touch area is off
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(Taps, ALocalIdWithoutAMemberRecordAsksForNothing) {
    auto seats = Room(2);
    auto server = Server();
    server->TEST_SELF_ID(5);  // no member has id 5 yet
    MainCamera(10);
    Listen();
    Frames(2);
    // Calls the handler directly, without a router or a ray, since the question is what a click
    // does and not whether it arrives.
    seats->GetChairBtn(0)->OnClick();
    EXPECT_TRUE(seen.empty());  // without a local member record nothing is asked
}

struct BadHudCase {
    const char* name;
    // The cases list renderer, collider and name tip in that order and leave the scale at its
    // default, so the radius step really runs wherever there is a collider.
    HudParts parts;
};

void PrintTo(const BadHudCase& c, std::ostream* os) { *os << c.name; }

class BadHud : public Seats, public ::testing::WithParamInterface<BadHudCase> {};

// A missing part shows as a null pointer on the button, and each step that needs the part is left
// out while the rest goes on. State changes, frames and clicks are run on such buttons to reach
// those steps.
TEST_P(BadHud, AButtonWithoutAPartSkipsTheStepsThatNeedIt) {
    const auto& c = GetParam();
    auto seats = Room(2, c.parts);
    MainCamera(10);
    Frames(3);
    ASSERT_EQ(seats->chairBtns.size(), 2u);
    auto& button = *seats->GetChairBtn(1);
    EXPECT_EQ(button.gameObject()->transform().position(), glm::vec3(1, 1, 0));  // moved all the same
    EXPECT_EQ(static_cast<bool>(button.hudIcon), c.parts.renderer);
    EXPECT_EQ(static_cast<bool>(button.collider), c.parts.collider);
    EXPECT_EQ(static_cast<bool>(button.nameText), c.parts.nameTip);
    button.set_State(State::Occupying);
    button.set_State(State::Idle);
    UntilLoaded(button);
    if (button.collider) {
        EXPECT_TRUE(button.collider->enabled());
    }
    if (button.nameText) {
        EXPECT_EQ(button.nameText->text, "1:Seat1");
    }
    if (button.hudIcon) {
        EXPECT_EQ(IconOf(button), ChairBtn_bak::kIdleOnMicIcon);
    }
    // Called directly because a button without a collider could not be hit by a tap. The line must
    // be written whichever parts are missing.
    button.OnClick();
    EXPECT_THAT(console.lines, Contains("log: @@@点击了座位:1"));
    EXPECT_THAT(console.lines, Not(Contains(::testing::HasSubstr("exception"))));
}

INSTANTIATE_TEST_SUITE_P(Templates, BadHud,
                         ::testing::Values(BadHudCase{"NoRenderer", {false, true, true}},
                                           BadHudCase{"NoCollider", {true, false, true}},
                                           BadHudCase{"NoNameTip", {true, true, false}},
                                           BadHudCase{"NothingButTheObject", {false, false, false}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Seats, WithoutALayoutOrATemplateTheRoomHasNoButtons) {
    {
        Engine::GameObject::Create("DynamicRoot");
        Hud();
        auto seats = BaseGameManager_bak::NewMgr<AudioRoomScene3dMgr_bak>(7);
        EXPECT_THAT(console.lines, Contains("error: AudioRoom SceneCfg is NULL! sceneId = 7"));
        // Without a layout the manager still has a configuration, holding the default counts, 9 +
        // 11 = 20, but no seats. Code that reads the counts therefore must not take them for the
        // size of the seat list.
        ASSERT_TRUE(seats->sceneCfg);
        EXPECT_TRUE(seats->sceneCfg->ChairInfos().empty());
        EXPECT_EQ(seats->sceneCfg->TOTAL_ROLE_COUNT, 20);
        EXPECT_EQ(seats->sceneCfg->ON_AUDIO_COUNT, 9);
        EXPECT_EQ(seats->sceneCfg->OFF_AUDIO_COUNT, 11);
        seats->Start();
        EXPECT_TRUE(seats->chairBtns.empty());
        EXPECT_FALSE(Server()->GetEmptyChair());
        BaseGameManager_bak::DestroyAll();
    }
    // Drops the first room's messages, so that the exact comparison below sees just what the
    // second room writes.
    console.lines.clear();
    Layout(3);
    auto seats = BaseGameManager_bak::NewMgr<AudioRoomScene3dMgr_bak>(0);
    seats->Start();  // the template went with the first room's buttons
    EXPECT_THAT(console.lines, ElementsAre("error: AudioRoom SceneHUD prefab is NULL!"));
    EXPECT_TRUE(seats->chairBtns.empty());
    EXPECT_FALSE(seats->GetChairBtn(0));
    // Copying the seats does not depend on the template, so lookups by seat work while lookups by
    // button give none.
    EXPECT_EQ(seats->GetChairInfo(2)->idx, 2);  // the seats are there all the same
}

}  // namespace
