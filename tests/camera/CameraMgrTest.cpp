/*
 * Tests the room's camera rig from set-up to undo: which switches it accepts, how it aims the
 * camera and the hider, and how it changes the main camera and puts it back. Switch requests come
 * in through SetCurCM, while room events arrive by EventCenter broadcasts. Both meet in
 * lockLeftTime, the protection count that forced switches, touches and the host lock raise and
 * that frames run down. Tests build the room with MakeRoom, then step the engine and read state or
 * console lines.
 */
#include <gmock/gmock.h>

#include <optional>

#include "core/events/EventCenter.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LayerMask.h"
#include "platform/render/Shader.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/PointerTimeline.h"
#include "platform/vcam/AimStages.h"
#include "platform/vcam/VirtualCamera.h"
#include "room/camera/CameraMgr.h"
#include "tests/camera/CameraRoomFixture.h"

namespace Tamsel {
namespace {
using Engine::GameObject;
using ::testing::Contains;
using ::testing::Not;

// Complete console lines with their type in front, compared whole. The first says that the role
// detail camera cannot be left, the second that an unforced switch is refused during protection;
// both contain the words for "cannot switch" that SwitchTest searches for.
constexpr const char* kRoleDetailLine = "log: 角色详情镜头，不能切换！";
constexpr const char* kProtectedLine = "log: 非强制切换，但镜头在保护期，不能切换！";
constexpr const char* kNullLine = "error: CameraMgr:SetCurCM targetCM is NULL! will use FullView instead!!";

class CameraMgrTest : public ::testing::Test {
protected:
    CameraMgrTest() {
        // Listeners and the console sink are shared by the process, so both are reset before and
        // after each test.
        Common::EventCenter::ResetForTesting();
        Testing::CaptureConsole(lines);
        camera = Testing::MakeMainCamera();

        // MakeRole fills in role and returns its head, the bone that cameras are expected to
        // follow.
        head = Testing::MakeRole(role);
    }
    ~CameraMgrTest() override {
        // The blend asset's failed load ends on a later frame.
        engine.Step(0.0f);
        // Comes after the last step, so lines from that frame are still captured, and before the
        // list itself is destroyed.
        Engine::Console::Reset();
        Common::EventCenter::ResetForTesting();
    }

    static std::shared_ptr<CM_Config> Config(CMType type, bool pov = false) {
        return Testing::MakeCameraSetUp(type, pov);
    }
    // The configuration, then the rig (as the room scene makes them).
    void MakeRoom(bool withConfig = true, bool withInput = false) {
        if (withConfig) cfg = Testing::MakeCameraCfg();
        auto rig = GameObject::Create("Rig");
        // The rig stays inactive while it is put together, so CameraMgr wakes with the input
        // controller already beside it.
        rig->SetActive(false);
        if (withInput) input = rig->AddComponent<CinemachineInputCtrl>();
        mgr = rig->AddComponent<CameraMgr>();
        rig->SetActive(true);
    }
    // Live means three things at once: the set-up exists, it is the current one, and its camera
    // object is active. Checking curCM alone would miss a camera that was never switched on.
    bool Live(CMType type) const {
        auto cm = mgr->GetCM(type);
        return cm && mgr->curCM() == cm && cm->cm.lock()->gameObject()->activeSelf();
    }

    // Declared first and so destroyed last, after the scene objects held below.
    Engine::Engine engine;
    std::vector<std::string> lines;
    std::shared_ptr<Render::Camera> camera;
    std::shared_ptr<GameObject> role, head;
    std::shared_ptr<AudioRoomCameraCfg> cfg;
    std::shared_ptr<CinemachineInputCtrl> input;
    std::shared_ptr<CameraMgr> mgr;
};

struct SwitchCase {
    const char* name;
    // None means that no set-up is live yet when the switch is asked for.
    std::optional<CMType> live;
    std::optional<CMType> target;  // none: no set-up given
    bool forced;
    // Puts lockLeftTime at 3 by hand, apart from the host lock, which arrives as an event.
    bool isProtected;
    bool hostLock;
    CMType expectedLive;
    const char* line;  // "" for none
    // kUnchanged, or anything below -10, means the value from just before the switch.
    float protection;  // lockLeftTime afterwards
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class SwitchTest : public CameraMgrTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchTest, SwitchIsAcceptedOrRefusedWithItsLine) {
    const auto& c = GetParam();
    MakeRoom();
    // Unforced, so reaching the starting set-up leaves no protection behind that could affect the
    // case.
    if (c.live) mgr->SetCurCM(mgr->GetCM(*c.live), role->transform().shared(), false);
    if (c.hostLock) {
        Common::EventCenter::Broadcast(CameraMgr::kOnSetCameraState, true);
        // The lock raises the count in the rig's frame update, so one step is needed before the
        // switch can meet it.
        engine.Step(0.1f);
    }
    if (c.isProtected) mgr->lockLeftTime = 3;
    const float before = mgr->lockLeftTime;
    // Drops the lines of the preparation, so the checks see just those of the switch under test.
    lines.clear();
    mgr->SetCurCM(c.target ? mgr->GetCM(*c.target) : nullptr, role->transform().shared(), c.forced);
    EXPECT_TRUE(Live(c.expectedLive));
    if (*c.line) {
        EXPECT_THAT(lines, Contains(c.line));
    } else {
        // Looks for the words shared by both refusal lines, so an accepted switch cannot pass with
        // either of them.
        EXPECT_THAT(lines, Not(Contains(::testing::HasSubstr("不能切换"))));
    }
    EXPECT_FLOAT_EQ(mgr->lockLeftTime, c.protection < -10 ? before : c.protection);
}

// Lies far below the values the count can reach, which stops near -1, so it cannot be mistaken for
// an expected count.
constexpr float kUnchanged = -100;
// With nothing live, a switch is accepted even under protection. Role detail gives way to itself,
// to a forced switch, or to a missing target, which becomes FullView. An accepted forced switch
// sets the count to 5; an unforced one leaves it alone, so the case that starts at 3 stays at 3.
INSTANTIATE_TEST_SUITE_P(
    Switches, SwitchTest,
    ::testing::Values(
        SwitchCase{"firstSwitchUnforced", {}, CMType::FollowLook, false, false, false, CMType::FollowLook, "", -1},
        SwitchCase{"firstSwitchForced", {}, CMType::FollowLook, true, false, false, CMType::FollowLook, "", 5},
        SwitchCase{"firstSwitchWhileProtected", {}, CMType::RoleDetail, false, true, false, CMType::RoleDetail, "", 3},
        SwitchCase{"roleDetailToFollowLook", CMType::RoleDetail, CMType::FollowLook, false, false, false,
                   CMType::RoleDetail, kRoleDetailLine, kUnchanged},
        SwitchCase{"roleDetailToRoleDetail", CMType::RoleDetail, CMType::RoleDetail, false, false, false,
                   CMType::RoleDetail, "", -1},
        SwitchCase{"roleDetailForced", CMType::RoleDetail, CMType::FullView, true, false, false, CMType::FullView, "",
                   5},
        SwitchCase{"roleDetailToNothing", CMType::RoleDetail, {}, false, false, false, CMType::FullView, kNullLine, -1},
        SwitchCase{"protected", CMType::FullView, CMType::FollowLook, false, true, false, CMType::FullView,
                   kProtectedLine, kUnchanged},
        SwitchCase{"protectedForced", CMType::FullView, CMType::ChairFollowLook, true, true, false,
                   CMType::ChairFollowLook, "", 5},
        SwitchCase{"hostLock", CMType::FullView, CMType::FollowLook, false, false, true, CMType::FullView,
                   kProtectedLine, kUnchanged},
        SwitchCase{"hostLockForced", CMType::FullView, CMType::FollowLook, true, false, true, CMType::FollowLook, "",
                   5}),
    [](const auto& info) { return std::string(info.param.name); });

// The three switches are unforced and start no protection, so each can follow the last without
// waiting.
TEST_F(CameraMgrTest, SwitchAimsTheCameraAtTheRolesBonesPresetsPovAxesAndAimsTheHider) {
    MakeRoom();
    mgr->SetCurCM(mgr->GetCM(CMType::FullView), role->transform().shared(), false);
    auto fullView = mgr->GetCM(CMType::FullView);
    auto vcam = std::dynamic_pointer_cast<Vcam::VirtualCamera>(fullView->cm.lock());
    EXPECT_EQ(vcam->Follow(), head->transform().shared());
    EXPECT_EQ(fullView->targetGO.lock(), role);
    // The 12 and 34 come from the fixture's set-up and are written into the aim stage by the
    // switch.
    EXPECT_FLOAT_EQ(vcam->GetStage<Vcam::PovAim>()->verticalAxis.Value, 12);
    EXPECT_FLOAT_EQ(vcam->GetStage<Vcam::PovAim>()->horizontalAxis.Value, 34);
    EXPECT_TRUE(mgr->cameraHideBehaviour->isGroupCulling);

    // Follow-look never presets its axes; the hider aims at the role.
    auto follow = mgr->GetCM(CMType::FollowLook);
    mgr->SetCurCM(follow, role->transform().shared(), false);
    auto followCam = std::dynamic_pointer_cast<Vcam::VirtualCamera>(follow->cm.lock());
    EXPECT_FLOAT_EQ(followCam->GetStage<Vcam::PovAim>()->verticalAxis.Value, 0);
    // A switch turns off the camera it replaces, so the two never stay active together.
    EXPECT_FALSE(fullView->cm.lock()->gameObject()->activeSelf());
    EXPECT_FALSE(mgr->cameraHideBehaviour->isGroupCulling);
    EXPECT_EQ(mgr->cameraHideBehaviour->aimGO.lock(), role);

    // No role, or a role without "RoleModel": no targets, the switch goes on.
    auto chair = mgr->GetCM(CMType::ChairFollowLook);
    mgr->SetCurCM(chair, nullptr, false);
    EXPECT_EQ(chair->cm.lock()->Follow(), nullptr);
    EXPECT_EQ(chair->targetGO.lock(), nullptr);
    EXPECT_EQ(CameraMgr::GetBoneTr(GameObject::Create("Bare")->transform().shared(), "Head"), nullptr);
    EXPECT_EQ(CameraMgr::GetBoneTr(role->transform().shared(), ""), nullptr);
}

// Single chairs share one set-up whatever the index, even -1. A group must cover the entire
// request: {3, 5} finds group 1, but {3, 12} finds none. An empty request also gets group 1.
TEST_F(CameraMgrTest, ChairSetUps) {
    MakeRoom();
    EXPECT_EQ(mgr->GetCM_Chair(7), mgr->GetCM(CMType::ChairFollowLook));
    EXPECT_EQ(mgr->GetCM_Chair(-1), mgr->GetCM(CMType::ChairFollowLook));
    EXPECT_EQ(mgr->GetCM(CMType::Foucs_ChairGroup), cfg->cm_Foucs_ChairGroup[0]);
    EXPECT_EQ(mgr->GetCM(99), nullptr);
    struct Row {
        std::vector<int> request;
        int expected;  // index into the groups, -1 none
    };
    for (const Row& row : {Row{{3, 5}, 1}, Row{{3, 12}, -1}, Row{{0, 8}, 0}, Row{{7}, 2}, Row{{}, 1}}) {
        auto found = mgr->GetCM_ChairGroup(row.request);
        // The test for a negative index comes first, so -1 is never cast to a huge unsigned
        // position.
        EXPECT_EQ(found, row.expected < 0 ? nullptr : cfg->cm_Foucs_ChairGroup[static_cast<size_t>(row.expected)])
            << ::testing::PrintToString(row.request);
    }
}

// The missing target falls back to FullView, which does not exist here either. The switch then
// stops after its error line, and even though it is forced it starts no protection, so the count
// stays at -1.
TEST_F(CameraMgrTest, WithoutAConfigurationNothingIsLiveAndSwitchesChangeNothing) {
    MakeRoom(false);
    EXPECT_EQ(mgr->GetCM(CMType::FullView), nullptr);
    EXPECT_EQ(mgr->GetCM_ChairGroup({1}), nullptr);
    mgr->SetCurCM(nullptr, role->transform().shared(), true);
    EXPECT_THAT(lines, Contains(kNullLine));
    EXPECT_EQ(mgr->curCM(), nullptr);
    EXPECT_EQ(mgr->lockLeftTime, -1);
}

TEST_F(CameraMgrTest, ConfigurationSwitchesItsCamerasOffAndSkipsMissingOnes) {
    auto holder = GameObject::Create("Cfg");
    // Inactive while its fields are filled; activating it runs the pass that switches the cameras
    // off, which must get past the set-up whose camera pointer is empty.
    holder->SetActive(false);
    auto lone = holder->AddComponent<AudioRoomCameraCfg>();
    lone->cm_FullView = Config(CMType::FullView);
    lone->cm_FollowLook = std::make_shared<CM_Config>();  // its camera is missing
    holder->SetActive(true);
    EXPECT_THAT(lines, Contains("log: --------------- AudioRoomCameraCfg -------------"));
    EXPECT_FALSE(lone->cm_FullView->cm.lock()->gameObject()->activeSelf());
}

// Set-up takes layer 5 out of the culling mask and adds a brain and a raycaster. Undo brings back
// the mask of 0x0F that the camera had before, removes the brain, and keeps the raycaster but
// disables it.
TEST_F(CameraMgrTest, SetUpAdaptsTheCameraAndUndoRestoresItOnce) {
    MakeRoom();
    EXPECT_FALSE(camera->orthographic);
    EXPECT_EQ(camera->cullingMask, ~(1 << 5));
    EXPECT_TRUE(camera->allowHDR);
    EXPECT_TRUE(camera->renderPostProcessing);
    auto brain = camera->GetComponent<Vcam::CameraBrain>();
    ASSERT_TRUE(brain);
    EXPECT_EQ(brain->defaultBlend.style, Vcam::BlendStyle::Cut);
    EXPECT_EQ(brain->defaultBlend.time, 1);
    EXPECT_EQ(brain->updateMethod, Vcam::CameraBrain::UpdateMethod::SmartUpdate);
    EXPECT_EQ(brain->blendUpdateMethod, Vcam::CameraBrain::BlendUpdateMethod::FixedUpdate);
    auto caster = camera->GetComponent<Physics::PhysicsRaycaster>();
    ASSERT_TRUE(caster);
    EXPECT_EQ(caster->eventMask, (1 << 0) | (1 << 8));
    // The rig made the brain itself, so it also started loading the blend asset; undo has to let
    // go of this handle.
    EXPECT_TRUE(mgr->cameraSettingLoadHandle);

    // The user center hides everything with a mask of 0 and returns to the room's mask on exit,
    // without undoing the set-up.
    Common::EventCenter::Broadcast(CameraMgr::kOnEnterUserCenter);
    EXPECT_EQ(camera->cullingMask, 0);
    Common::EventCenter::Broadcast(CameraMgr::kOnExitUserCenter);
    EXPECT_EQ(camera->cullingMask, ~(1 << 5));

    Common::EventCenter::Broadcast(CameraMgr::kOnEnterHomepage);
    engine.Step(0.1f);
    EXPECT_EQ(camera->cullingMask, 0x0F);
    EXPECT_FALSE(camera->allowHDR);
    EXPECT_FALSE(camera->renderPostProcessing);
    EXPECT_FALSE(camera->orthographic);  // stays perspective
    EXPECT_EQ(camera->GetComponent<Vcam::CameraBrain>(), nullptr);
    EXPECT_FALSE(caster->enabled());
    EXPECT_EQ(mgr->cameraSettingLoadHandle, nullptr);
    // A second undo does nothing.
    camera->cullingMask = 0x3;
    // The mask was just set to 0x3, a value undo would not produce, so a repeated restore would
    // show up as 0x0F.
    Common::EventCenter::Broadcast(CameraMgr::kOnLeaveRoom);
    EXPECT_EQ(camera->cullingMask, 0x3);
}

// A brain found on the camera keeps its default and custom blends, and no asset is loaded, but its
// update method is still set. Destroying the rig is another way into undo, and that removes the
// brain even though the rig did not add it.
TEST_F(CameraMgrTest, PriorBrainKeepsItsBlendsLoadsNothingAndIsStillDestroyedOnUndo) {
    auto brain = camera->gameObject()->AddComponent<Vcam::CameraBrain>();
    brain->defaultBlend = {Vcam::BlendStyle::Linear, 3};
    auto blends = std::make_shared<Vcam::CameraBlendSettings>();
    brain->customBlends = blends;
    MakeRoom();
    EXPECT_EQ(brain->defaultBlend.time, 3);
    EXPECT_EQ(brain->customBlends, blends);
    EXPECT_EQ(mgr->cameraSettingLoadHandle, nullptr);
    EXPECT_EQ(brain->blendUpdateMethod, Vcam::CameraBrain::BlendUpdateMethod::FixedUpdate);
    Engine::DestroyImmediate(mgr->gameObject());
    engine.Step(0.1f);
    EXPECT_EQ(camera->GetComponent<Vcam::CameraBrain>(), nullptr);
}

TEST_F(CameraMgrTest, DisablingStopsTheHiderAndTheListeners) {
    MakeRoom();
    mgr->set_enabled(false);
    EXPECT_FALSE(mgr->cameraHideBehaviour->isCulling);
    Common::EventCenter::Broadcast(CameraMgr::kOnSetCameraState, true);
    // The broadcast went out while the rig was disabled and not listening, so the lock did not
    // take.
    EXPECT_FALSE(mgr->isLocked);
    mgr->set_enabled(true);
    // With no set-up live, enabling starts the hider in group culling, as FullView does.
    EXPECT_TRUE(mgr->cameraHideBehaviour->isGroupCulling);
    Common::EventCenter::Broadcast(CameraMgr::kOnSetCameraState, true);
    EXPECT_TRUE(mgr->isLocked);
}

TEST_F(CameraMgrTest, CameraFovGoesToTheShadersOnTheFirstFrameAndOnChange) {
    MakeRoom();
    camera->fieldOfView = 50;
    // The shader value is set to something the camera does not have, so finding 50 proves a write
    // on the first frame. The 1 set later works the other way round and proves that no write
    // happened.
    Render::Shader::SetGlobalFloat("_CameraFOV", 0);
    engine.Step(0.1f);
    EXPECT_EQ(Render::Shader::GetGlobalFloat("_CameraFOV"), 50);
    Render::Shader::SetGlobalFloat("_CameraFOV", 1);
    engine.Step(0.1f);
    EXPECT_EQ(Render::Shader::GetGlobalFloat("_CameraFOV"), 1);  // unchanged: not written
    camera->fieldOfView = 40;
    engine.Step(0.1f);
    EXPECT_EQ(Render::Shader::GetGlobalFloat("_CameraFOV"), 40);
}

TEST_F(CameraMgrTest, TouchesKeepSwitchesRefusedUntilFiveSecondsAfterTheLastTouchedFrame) {
    auto router = GameObject::Create("Router")->AddComponent<UI::PointerRouter>();
    MakeRoom(true, true);
    // Unforced, so any protection seen later comes from the touches.
    mgr->SetCurCM(mgr->GetCM(CMType::FullView), nullptr, false);
    // A finger moving every frame for frames 2 to 20, at 10 frames a second.
    UI::PointerTimeline timeline(engine, *router, 0.1f);
    timeline.Down(1, {100, 100});
    // The finger has to move in each frame, because one that rests answers 0 on the axes and no
    // longer counts as input.
    for (int f = 2; f <= 20; ++f) timeline.Move(f, {100.0f + 5.0f * static_cast<float>(f), 100});
    timeline.RunTo(20);
    mgr->SetCurCM(mgr->GetCM(CMType::FollowLook), nullptr, false);
    EXPECT_TRUE(Live(CMType::FullView));
    // 4.9 s after the last touched frame: still protected; at 5 s: free.
    engine.StepFrames(49, 0.1f);
    mgr->SetCurCM(mgr->GetCM(CMType::FollowLook), nullptr, false);
    EXPECT_TRUE(Live(CMType::FullView));
    engine.StepFrames(1, 0.1f);
    mgr->SetCurCM(mgr->GetCM(CMType::FollowLook), nullptr, false);
    EXPECT_TRUE(Live(CMType::FollowLook));
    // The count stops at the first value at or below -1.
    engine.StepFrames(200, 0.1f);
    EXPECT_LE(mgr->lockLeftTime, -1);
    // Steps of 0.1 can pass -1 by at most 0.1, and the extra 0.01 allows for rounding. Without the
    // stop, 200 frames would take the count to about -20.
    EXPECT_GT(mgr->lockLeftTime, -1.11f);
}

// While the lock holds, each frame puts the count back to 5 and then takes off its own 0.1, so it
// reads 4.9 even after 10 seconds.
TEST_F(CameraMgrTest, HostLockProtectsUntilFiveSecondsAfterItIsReleased) {
    MakeRoom();
    mgr->SetCurCM(mgr->GetCM(CMType::FullView), nullptr, false);
    Common::EventCenter::Broadcast(CameraMgr::kOnSetCameraState, true);
    engine.StepFrames(100, 0.1f);
    EXPECT_FLOAT_EQ(mgr->lockLeftTime, 4.9f);
    Common::EventCenter::Broadcast(CameraMgr::kOnSetCameraState, false);
    // 48 frames take 4.8 from 4.9 and leave 0.1, which still refuses the switch.
    engine.StepFrames(48, 0.1f);
    mgr->SetCurCM(mgr->GetCM(CMType::FollowLook), nullptr, false);
    EXPECT_TRUE(Live(CMType::FullView));
    // Two frames rather than one, so the count ends clearly below 0 and not on a rounded zero.
    engine.StepFrames(2, 0.1f);
    mgr->SetCurCM(mgr->GetCM(CMType::FollowLook), nullptr, false);
    EXPECT_TRUE(Live(CMType::FollowLook));
}

}  // namespace
}  // namespace Tamsel
