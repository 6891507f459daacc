// The reference rig against the live one: each row runs the same steps on both rigs and
// states what each shows.
#include <gmock/gmock.h>

#include <functional>
#include <sstream>

#include "core/events/EventCenter.h"
#include "platform/catalog/ObjectTemplate.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LayerMask.h"
#include "platform/mesh/Renderer.h"
#include "platform/physics/Collider.h"
#include "platform/render/Shader.h"
#include "room/camera/CameraMgr.h"
#include "room/camerabak/CameraMgr_bak.h"
#include "room/logic/BaseGameManager_bak.h"
#include "tests/camera/CameraRoomFixture.h"

namespace Tamsel {
namespace {
using Engine::GameObject;
using HotScripts::AudioRoom_Bak::CameraMgr_bak;
using HotScripts::AudioRoom_Bak::RoleCtrl_bak;
using HotScripts::AudioRoom_Bak::RoleCtrlList_bak;

// As CaptureConsole records it, type first. The tests look for the whole line, so a change to the
// rig's wording or log level has to be made here too.
constexpr const char* kNullLine = "error: CameraMgr:SetCurCM targetCM is NULL! will use FullView instead!!";

// "none" stands for no live set-up. The return after the switch covers values outside the
// enumerators.
const char* TypeName(const std::shared_ptr<CM_Config>& config) {
    if (!config) return "none";
    switch (config->type) {
        case CMType::FullView: return "FullView";
        case CMType::FollowLook: return "FollowLook";
        case CMType::RoleDetail: return "RoleDetail";
        case CMType::ChairFollowLook: return "ChairFollowLook";
        case CMType::Foucs_ChairGroup: return "Foucs_ChairGroup";
    }
    return "?";
}

// The role manager as the hider reads it.
class TestRoleMgr : public BaseGameManager_bak, public RoleCtrlList_bak {
public:
    // Borrowed from the RoleCtrlList_bak interface, so that the test manager goes by the same name
    // as the one that interface speaks of.
    static constexpr const char* kFullName = RoleCtrlList_bak::kRoleMgrFullName;
    std::vector<std::shared_ptr<RoleCtrl_bak>> roleCtrls;
    // Hands out the list itself, so changes a test makes to roleCtrls show at the next read.
    const std::vector<std::shared_ptr<RoleCtrl_bak>>& RoleCtrls() const override { return roleCtrls; }
};

// One rig of either kind, driven the same way; switches aim at the avatar.
class Rig {
public:
    // The fixture owns its rig through a pointer to this base, so deleting it needs a virtual
    // destructor.
    virtual ~Rig() = default;
    virtual void Switch(CMType type, bool forced) = 0;
    // Null until a first switch has succeeded.
    virtual std::shared_ptr<CM_Config> Live() const = 0;
    virtual void Undo() = 0;
    virtual OccluderHiderBase& Hider() = 0;
    virtual Engine::Component& Self() = 0;
};

class LiveRig : public Rig {
public:
    LiveRig(std::shared_ptr<CameraMgr> mgr, std::shared_ptr<GameObject> avatar)
        : mgr_(std::move(mgr)), avatar_(std::move(avatar)) {}
    void Switch(CMType type, bool forced) override {
        // The live rig is aimed by the avatar's transform, where the reference rig takes the
        // role's controller.
        mgr_->SetCurCM(mgr_->GetCM(type), avatar_->transform().shared(), forced);
    }
    std::shared_ptr<CM_Config> Live() const override { return mgr_->curCM(); }
    void Undo() override { mgr_->UnSetUpCamera(); }
    // Dereferenced without a check: the rig must already have its hider, which MakeRoom sees to by
    // activating the rig's object.
    OccluderHiderBase& Hider() override { return *mgr_->cameraHideBehaviour; }
    Engine::Component& Self() override { return *mgr_; }

private:
    std::shared_ptr<CameraMgr> mgr_;
    std::shared_ptr<GameObject> avatar_;
};

class ReferenceRig : public Rig {
public:
    ReferenceRig(std::shared_ptr<CameraMgr_bak> mgr, std::shared_ptr<RoleCtrl_bak> ctrl)
        : mgr_(std::move(mgr)), ctrl_(std::move(ctrl)) {}
    // The reference rig has no force flag.
    void Switch(CMType type, bool) override { mgr_->SetCurCM(mgr_->GetCM(type), ctrl_); }
    std::shared_ptr<CM_Config> Live() const override { return mgr_->curCM(); }
    void Undo() override { mgr_->UnSetUpCamera(); }
    OccluderHiderBase& Hider() override { return *mgr_->hideBehaviour; }
    Engine::Component& Self() override { return *mgr_; }

private:
    std::shared_ptr<CameraMgr_bak> mgr_;
    std::shared_ptr<RoleCtrl_bak> ctrl_;
};

enum class Kind { Live, Reference };

// Public: the rows' steps drive it.
class RoomFixture : public ::testing::Test {
public:
    // Event listeners, managers and the role list are static and would carry over from an earlier
    // test, so they are reset before anything is created. The console is captured early enough to
    // catch lines logged while the room is built.
    RoomFixture() {
        Common::EventCenter::ResetForTesting();
        BaseGameManager_bak::ResetForTesting();
        CinemachineHideCullingObjects::ShouldCullOffTransforms().clear();
        Testing::CaptureConsole(lines);
        camera = Testing::MakeMainCamera();
        // Lens values that the rows later overwrite with others, so a restored value can be told
        // from one left alone.
        camera->fieldOfView = 70;
        camera->nearClipPlane = 0.5f;
        camera->farClipPlane = 300;

        // The avatar has its bone "Head" both directly below it and below "RoleModel".
        avatar = GameObject::Create("Avatar");
        avatar->transform().set_position({0, 0, 10});
        ctrl = avatar->AddComponent<RoleCtrl_bak>();
        Child(avatar, "Head");
        Child(Child(avatar, "RoleModel"), "Head");
    }
    ~RoomFixture() override {
        engine.Step(0.0f);  // the blend asset's failed load ends on a later frame
        // The sink holds a reference to `lines`, which dies with this fixture. It is dropped only
        // after the last step, which may still log.
        Engine::Console::Reset();
        Common::EventCenter::ResetForTesting();
        BaseGameManager_bak::ResetForTesting();
        CinemachineHideCullingObjects::ShouldCullOffTransforms().clear();
    }

    static std::shared_ptr<GameObject> Child(const std::shared_ptr<GameObject>& parent, const std::string& name) {
        auto child = GameObject::Create(name);
        child->transform().SetParent(parent, false);
        return child;
    }
    // The configuration, then the rig (as the room scene makes them).
    void MakeRoom(Kind kind, bool withConfig = true) {
        // Without a configuration `cfg` stays null, and the rig finds no set-up of any kind.
        if (withConfig) cfg = Testing::MakeCameraCfg();
        rigObject = GameObject::Create("Rig");
        // The object is inactive while the component is added, so the rig comes alive at
        // SetActive(true), when its wrapper is already in place.
        rigObject->SetActive(false);
        // Sets only one of `live` and `reference`; the other stays null, so rows that serve both
        // kinds go through `rig`.
        if (kind == Kind::Live) {
            live = rigObject->AddComponent<CameraMgr>();
            rig = std::make_unique<LiveRig>(live, avatar);
        } else {
            reference = rigObject->AddComponent<CameraMgr_bak>();
            rig = std::make_unique<ReferenceRig>(reference, ctrl);
        }
        rigObject->SetActive(true);
    }
    // A wall across the view at depth z on a layer, with a renderer.
    std::shared_ptr<Physics::BoxCollider> Wall(const std::string& name, float z, const std::string& layer) {
        // One renderer and no child, so Shown needs to read only the wall itself.
        auto wall = GameObject::Create(name);
        wall->set_layer(Engine::LayerMask::NameToLayer(layer));
        wall->transform().set_position({0, 0, z});
        auto box = wall->AddComponent<Physics::BoxCollider>();
        box->size = {0.2f, 0.2f, 0.05f};
        wall->AddComponent<Engine::MeshRenderer>();
        return box;
    }
    static const char* Shown(const std::shared_ptr<Physics::BoxCollider>& wall) {
        return wall->gameObject()->GetComponent<Engine::MeshRenderer>()->enabled() ? "shown" : "hidden";
    }

    // Declared first, so it is built before the objects the other members hold and destroyed after
    // them.
    Engine::Engine engine;
    std::vector<std::string> lines;
    std::shared_ptr<Render::Camera> camera;
    std::shared_ptr<GameObject> avatar;
    std::shared_ptr<RoleCtrl_bak> ctrl;
    std::shared_ptr<AudioRoomCameraCfg> cfg;
    std::shared_ptr<GameObject> rigObject;
    std::shared_ptr<CameraMgr> live;
    std::shared_ptr<CameraMgr_bak> reference;
    std::unique_ptr<Rig> rig;
};

// One behaviour on which the rigs differ: the same steps, with the text expected from each. The
// name becomes part of the test's name.
struct DifferenceRow {
    const char* name;
    // The steps after the room is made; gives what the rig shows.
    std::function<std::string(RoomFixture&)> run;
    const char* live;
    const char* reference;
};
void PrintTo(const DifferenceRow& row, std::ostream* os) { *os << row.name; }

class DifferenceTest : public RoomFixture, public ::testing::WithParamInterface<std::tuple<DifferenceRow, Kind>> {};

// The room is made before the row's steps run, so a row starts from a rig that is set up but has
// not switched yet.
TEST_P(DifferenceTest, EachRigShowsItsOwnBehaviour) {
    const auto& [row, kind] = GetParam();
    MakeRoom(kind);
    // `run` gives a std::string, so this compares the text and not the pointers.
    EXPECT_EQ(row.run(*this), kind == Kind::Live ? row.live : row.reference);
}

std::string Text(bool b) { return b ? "true" : "false"; }

// The camera's state as one line, so a row can compare all of it at once and a failure shows every
// value. Default stream formatting keeps the numbers short: 0.1f prints as 0.1 and 70 as 70.
std::string CameraState(const Render::Camera& c) {
    std::ostringstream out;
    out << "fov " << c.fieldOfView << " clip " << c.nearClipPlane << "-" << c.farClipPlane << " "
        << (c.orthographic ? "orthographic" : "perspective") << " mask " << c.cullingMask << " post "
        << Text(c.renderPostProcessing);
    return out.str();
}

// The switches in order (aimed at the avatar), then the live set-up's kind.
std::string LiveAfter(RoomFixture& f, std::initializer_list<std::pair<CMType, bool>> switches) {
    // No frame runs between the switches, so a waiting period begun by one of them cannot run out
    // before the next.
    for (const auto& [type, forced] : switches) f.rig->Switch(type, forced);
    return TypeName(f.rig->Live());
}

// In each row the first expected text is the live rig's and the second the reference rig's; the
// names describe the reference rig. Masks are printed as signed numbers: -1 has every layer bit
// set, and -33 every bit but 1 << 5.
const DifferenceRow kRows[] = {
    {"noProtectionPeriod",
     [](RoomFixture& f) {
         // The forced full view is followed at once by an unforced switch. The live rig holds on
         // to the full view; the reference rig follows the later request.
         return LiveAfter(f, {{CMType::FullView, true}, {CMType::FollowLook, false}});
     },
     "FullView", "FollowLook"},
    {"noRoleDetailStickiness",
     [](RoomFixture& f) {
         // Neither switch is forced: the live rig stays on the role detail, the reference rig
         // leaves it.
         return LiveAfter(f, {{CMType::RoleDetail, false}, {CMType::FollowLook, false}});
     },
     "RoleDetail", "FollowLook"},
    {"hostLockIsNotHeard",
     [](RoomFixture& f) {
         f.rig->Switch(CMType::FullView, false);
         // Sent after the full view is live, so the live rig refuses the unforced switch that
         // follows.
         Common::EventCenter::Broadcast(CameraMgr::kOnSetCameraState, true);
         f.engine.Step(0.1f);
         return LiveAfter(f, {{CMType::FollowLook, false}});
     },
     "FullView", "FollowLook"},
    {"userCentreIsNotHeard",
     [](RoomFixture& f) {
         // On this event the live rig empties the culling mask (0), while the reference rig goes
         // on drawing every layer (-1).
         Common::EventCenter::Broadcast(CameraMgr::kOnEnterUserCenter);
         return std::to_string(f.camera->cullingMask);
     },
     "0", "-1"},
    {"leavingTheRoomIsNotHeard",
     [](RoomFixture& f) {
         Common::EventCenter::Broadcast(CameraMgr::kOnLeaveRoom);
         // Gives the removal of the brain a frame to finish before the camera is asked for it.
         f.engine.Step(0.1f);
         return Text(f.camera->GetComponent<Vcam::CameraBrain>() != nullptr);
     },
     "false", "true"},
    {"drawsEveryLayerUiIncluded", [](RoomFixture& f) { return std::to_string(f.camera->cullingMask); }, "-33", "-1"},
    {"hdrIsNotTouched", [](RoomFixture& f) { return Text(f.camera->allowHDR); }, "true", "false"},
    {"brainUpdateModesAreLeft",
     [](RoomFixture& f) {
         // Both rigs put a brain on the main camera during set-up, so it can be read without a
         // null check.
         auto brain = f.camera->GetComponent<Vcam::CameraBrain>();
         return std::to_string(static_cast<int>(brain->blendUpdateMethod));
     },
     "0", "1"},
    {"fullerRestore",
     [](RoomFixture& f) {
         // What the live virtual cameras leave on the main camera.
         f.camera->fieldOfView = 40;
         f.camera->nearClipPlane = 0.1f;
         f.camera->farClipPlane = 50;
         // Destroying the rig is what triggers the restore. Mask 15 is the scene's 0x0F and comes
         // back with both rigs, but only the reference rig also brings back the lens and the
         // orthographic setting.
         Engine::DestroyImmediate(f.rigObject);
         return CameraState(*f.camera);
     },
     "fov 40 clip 0.1-50 perspective mask 15 post false", "fov 70 clip 0.5-300 orthographic mask 15 post false"},
    {"everyUndoRestores",
     [](RoomFixture& f) {
         // The first undo restores the camera, which is then changed by hand. The live rig's
         // second undo leaves mask 3 and field of view 20 standing; the reference rig writes its
         // recorded values again.
         f.rig->Undo();
         f.camera->cullingMask = 3;
         f.camera->fieldOfView = 20;
         f.rig->Undo();
         return CameraState(*f.camera);
     },
     "fov 20 clip 0.5-300 perspective mask 3 post false", "fov 70 clip 0.5-300 orthographic mask 15 post false"},
    {"bonesDirectlyBelowTheAvatar",
     [](RoomFixture& f) {
         f.rig->Switch(CMType::FollowLook, false);
         auto follow = f.rig->Live()->cm.lock()->Follow();
         // Both bones are called "Head", so the parent's name tells which one the rig chose.
         return follow ? follow->parent()->name() : std::string("none");
     },
     "RoleModel", "Avatar"},
    {"reflectionsAreNotHidden",
     [](RoomFixture& f) {
         // Both walls stand between the camera and the avatar at z = 10, so only their layers can
         // make a difference.
         auto wall = f.Wall("Wall", 4, "Environment");
         auto mirror = f.Wall("Mirror", 6, "Env_Reflection");
         f.camera->orthographic = false;
         f.rig->Switch(CMType::FollowLook, false);
         f.engine.Step(0.2f);
         return std::string(RoomFixture::Shown(wall)) + " " + RoomFixture::Shown(mirror);
     },
     "hidden hidden", "hidden shown"},
    {"groupModeConsidersTheRoleManagersAvatars",
     [](RoomFixture& f) {
         // One role in the scripts' list, another with the role manager.
         auto listed = GameObject::Create("Listed");
         listed->transform().set_position({0, 0, 5});
         CinemachineHideCullingObjects::ShouldCullOffTransforms().push_back(listed->transform().shared());
         // The manager appears after the rig was made, so the hider has to look it up when it
         // needs the roles.
         BaseGameManager_bak::NewMgr<TestRoleMgr>()->roleCtrls = {f.ctrl};
         f.rig->Switch(CMType::Foucs_ChairGroup, false);  // looks straight ahead
         f.engine.Step(0.2f);
         auto aims = f.rig->Hider().CurrentAimPoints();
         // A single aim gives its depth in std::to_string's six decimals, as in "10.000000". Any
         // other number of aims gives the count, so a failure says what was found.
         return aims.size() == 1 ? std::to_string(aims[0].z) : std::to_string(aims.size()) + " aims";
     },
     "5.000000", "10.000000"},
};

// Combine runs each row once with each kind of rig.
INSTANTIATE_TEST_SUITE_P(Rows, DifferenceTest,
                         ::testing::Combine(::testing::ValuesIn(kRows), ::testing::Values(Kind::Live, Kind::Reference)),
                         [](const auto& info) {
                             // Gives names such as "hdrIsNotTouched_live". GoogleTest wants them
                             // unique and made of letters, digits and underscores, so row names
                             // have to keep to that.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Kind::Live ? "_live" : "_reference");
                         });

class CameraMgrBakTest : public RoomFixture {};

TEST_F(CameraMgrBakTest, OwnRaycasterIsAddedBesideAnExistingOneAndOnlyItIsDestroyed) {
    // Added before the room is made, so the rig meets a camera that already has a raycaster.
    auto prior = camera->gameObject()->AddComponent<Physics::PhysicsRaycaster>();
    MakeRoom(Kind::Reference);
    auto casters = camera->gameObject()->GetComponents<Physics::PhysicsRaycaster>();
    ASSERT_EQ(casters.size(), 2u);
    EXPECT_EQ(reference->raycaster.lock(), casters[1]);
    // The rig's own caster listens to layers 0 and 8 only, whereas the earlier one keeps its full
    // mask.
    EXPECT_EQ(casters[1]->eventMask, (1 << 0) | (1 << 8));
    EXPECT_EQ(prior->eventMask, -1);
    Engine::DestroyImmediate(rigObject);
    // Lets removals that wait for the end of a frame finish before the components are counted.
    engine.Step(0.1f);
    EXPECT_EQ(camera->gameObject()->GetComponents<Physics::PhysicsRaycaster>(),
              (std::vector<std::shared_ptr<Physics::PhysicsRaycaster>>{prior}));
    EXPECT_TRUE(prior->enabled());
    EXPECT_EQ(camera->GetComponent<Vcam::CameraBrain>(), nullptr);
    EXPECT_EQ(reference->cameraSettingLoadHandle, nullptr);
}

TEST_F(CameraMgrBakTest, SwitchAimsAtTheControllerPresetsPovAxesAndAimsTheHider) {
    MakeRoom(Kind::Reference);
    // Before the first switch there is no live set-up, yet the hider already runs in group mode.
    EXPECT_EQ(reference->curCM(), nullptr);
    EXPECT_TRUE(reference->hideBehaviour->isGroupCulling);
    EXPECT_FLOAT_EQ(reference->hideBehaviour->updateInterval, 0.1f);
    reference->SetCurCM(reference->GetCM(CMType::RoleDetail), ctrl);
    auto detail = reference->GetCM(CMType::RoleDetail);
    // The set-up stores its camera under a more general type; GetStage needs the concrete virtual
    // camera.
    auto vcam = std::dynamic_pointer_cast<Vcam::VirtualCamera>(detail->cm.lock());
    EXPECT_EQ(vcam->Follow(), avatar->transform().Find("Head")->transform().shared());
    EXPECT_EQ(vcam->LookAt(), vcam->Follow());
    EXPECT_EQ(detail->targetGO.lock(), avatar);
    // 12 is the verticalAxisInit that MakeCameraSetUp gives each set-up.
    EXPECT_FLOAT_EQ(vcam->GetStage<Vcam::PovAim>()->verticalAxis.Value, 12);
    EXPECT_FALSE(reference->hideBehaviour->isGroupCulling);
    EXPECT_EQ(reference->hideBehaviour->aimGO.lock(), avatar);

    // No controller: no targets, the switch goes on; the chair groups as the live rig finds them.
    reference->SetCurCM(reference->GetCM_Chair(7), nullptr);
    auto chair = reference->GetCM(CMType::ChairFollowLook);
    EXPECT_EQ(reference->curCM(), chair);
    EXPECT_EQ(chair->cm.lock()->Follow(), nullptr);
    EXPECT_EQ(chair->targetGO.lock(), nullptr);
    // The switch also deactivates the camera object of the set-up it replaces.
    EXPECT_FALSE(detail->cm.lock()->gameObject()->activeSelf());
    // Seats 3 and 5 are both in [0..8] and in [3, 4, 5]; the answer is the narrower group. A group
    // must hold every seat asked for, so {3, 12} finds none.
    EXPECT_EQ(reference->GetCM_ChairGroup({3, 5}), cfg->cm_Foucs_ChairGroup[1]);
    EXPECT_EQ(reference->GetCM_ChairGroup({3, 12}), nullptr);
    EXPECT_EQ(reference->GetCM(CMType::Foucs_ChairGroup), cfg->cm_Foucs_ChairGroup[0]);

    // Missing set-up: the error line and the full view.
    lines.clear();
    reference->SetCurCM(nullptr, ctrl);
    EXPECT_THAT(lines, ::testing::Contains(kNullLine));
    EXPECT_EQ(reference->curCM(), reference->GetCM(CMType::FullView));
    // The full view returns the hider to group mode, even though a controller was passed.
    EXPECT_TRUE(reference->hideBehaviour->isGroupCulling);
}

// No room is needed, as the lookup is static. The name is a path from the avatar, so "Head" finds
// the bone directly below it and "RoleModel/Head" the deeper one. An unknown bone or a null
// controller gives null.
TEST_F(CameraMgrBakTest, BoneLookups) {
    EXPECT_EQ(CameraMgr_bak::GetBoneTr(ctrl, "Head"), avatar->transform().Find("Head")->transform().shared());
    EXPECT_EQ(CameraMgr_bak::GetBoneTr(ctrl, "RoleModel/Head"),
              avatar->transform().Find("RoleModel/Head")->transform().shared());
    EXPECT_EQ(CameraMgr_bak::GetBoneTr(ctrl, ""), nullptr);
    EXPECT_EQ(CameraMgr_bak::GetBoneTr(ctrl, "Spine"), nullptr);
    EXPECT_EQ(CameraMgr_bak::GetBoneTr(nullptr, "Head"), nullptr);
}

TEST_F(CameraMgrBakTest, WithoutAConfigurationASwitchChangesNothing) {
    MakeRoom(Kind::Reference, false);
    // The fallback finds no full view either: the error is logged and the live set-up stays null.
    reference->SetCurCM(nullptr, ctrl);
    EXPECT_THAT(lines, ::testing::Contains(kNullLine));
    EXPECT_EQ(reference->curCM(), nullptr);
}

TEST_F(CameraMgrBakTest, CameraFovGoesToTheShadersOnTheFirstFrameAndOnChange) {
    MakeRoom(Kind::Reference);
    camera->fieldOfView = 50;
    // Overwrites the shader value, so that the 50 read after the step must have come from the rig.
    Render::Shader::SetGlobalFloat("_CameraFOV", 0);
    engine.Step(0.1f);
    EXPECT_EQ(Render::Shader::GetGlobalFloat("_CameraFOV"), 50);
    // A marker value: it survives the next frame because the field of view is still 50, and the
    // rig sends it only when it changes.
    Render::Shader::SetGlobalFloat("_CameraFOV", 1);
    engine.Step(0.1f);
    EXPECT_EQ(Render::Shader::GetGlobalFloat("_CameraFOV"), 1);
    camera->fieldOfView = 40;
    engine.Step(0.1f);
    EXPECT_EQ(Render::Shader::GetGlobalFloat("_CameraFOV"), 40);
}

TEST_F(CameraMgrBakTest, DisablingStopsTheHiderAndEnablingAimsItAtTheLiveSetUp) {
    MakeRoom(Kind::Reference);
    reference->SetCurCM(reference->GetCM(CMType::FollowLook), ctrl);
    reference->set_enabled(false);
    EXPECT_FALSE(reference->hideBehaviour->isCulling);
    // Enabling takes the aim from the live set-up's target, so the hider returns to the avatar in
    // single mode and not to its initial group mode.
    reference->set_enabled(true);
    EXPECT_TRUE(reference->hideBehaviour->isCulling);
    EXPECT_FALSE(reference->hideBehaviour->isGroupCulling);
    EXPECT_EQ(reference->hideBehaviour->aimGO.lock(), avatar);
}

TEST_F(CameraMgrBakTest, GroupModeFindsNoRoleWithoutARoleManagerAndSkipsDestroyedAvatars) {
    MakeRoom(Kind::Reference);
    camera->orthographic = false;
    engine.Step(0.2f);
    EXPECT_TRUE(reference->hideBehaviour->CurrentAimPoints().empty());

    auto near = GameObject::Create("Near");
    near->transform().set_position({0, 0, 4});
    auto gone = GameObject::Create("Gone");
    gone->transform().set_position({0, 0, 20});
    auto mgr = BaseGameManager_bak::NewMgr<TestRoleMgr>();
    // Listed at depths 20, 10 and 4. With the first destroyed, the avatar at 10 becomes the
    // farthest and "Near" the nearest.
    mgr->roleCtrls = {gone->AddComponent<RoleCtrl_bak>(), ctrl, near->AddComponent<RoleCtrl_bak>()};
    // The manager's list still holds the destroyed avatar's controller, so a null check on the
    // entry alone would not skip it.
    Engine::DestroyImmediate(gone);
    // No frame has run since the list was filled: the aim points are worked out at the call, not
    // kept from the last check.
    EXPECT_EQ(reference->hideBehaviour->CurrentAimPoints(), (std::vector<glm::vec3>{{0, 0, 10}, {0, 0, 4}}));
}

TEST_F(CameraMgrBakTest, SingleModeAimedAtADestroyedAvatarChecksNothing) {
    MakeRoom(Kind::Reference);
    camera->orthographic = false;
    auto wall = Wall("Wall", 4, "Environment");
    reference->SetCurCM(reference->GetCM(CMType::FollowLook), ctrl);
    engine.Step(0.2f);
    ASSERT_STREQ(Shown(wall), "hidden");
    Engine::DestroyImmediate(avatar);
    wall->gameObject()->transform().set_position({5, 0, 4});
    // Moves the camera so that standing still cannot be why nothing is checked. A check now would
    // miss the moved wall and show it again.
    camera->gameObject()->transform().set_position({0, 0, 0.01f});
    engine.Step(0.2f);
    EXPECT_STREQ(Shown(wall), "hidden");  // no check: the hidden set stays
}

TEST_F(CameraMgrBakTest, ComponentsAreMadeFromSceneFiles) {
    Catalog::ObjectTemplate t;
    std::string error;
    // "Room" lists only the rig itself; its hider is not in the scene text. "Occluders" has a
    // hider of its own, with field values to read back.
    ASSERT_TRUE(Catalog::ObjectTemplate::Parse(R"({"name": "Room", "components": [{"type": "CameraMgr_bak"}],
        "children": [{"name": "Occluders", "components": [
                         {"type": "CinemachineHideCullingObjects_bak", "fields": {"updateInterval": 0.5, "H": 3}}]},
                     {"name": "Member", "components": [{"type": "RoleCtrl_bak"}]}]})",
                                               t, error))
        << error;
    auto room = t.Instantiate(nullptr);
    auto made = room->GetComponent<CameraMgr_bak>();
    ASSERT_TRUE(made);
    // The rig added this hider to its own object when it was made.
    EXPECT_EQ(made->hideBehaviour, room->GetComponent<HotScripts::AudioRoom_Bak::CinemachineHideCullingObjects_bak>());
    auto occluders = room->transform().Find("Occluders")->GetComponent<OccluderHiderBase>();
    ASSERT_TRUE(occluders);
    EXPECT_FLOAT_EQ(occluders->updateInterval, 0.5f);
    EXPECT_FLOAT_EQ(occluders->H, 3);
    EXPECT_TRUE(room->transform().Find("Member")->GetComponent<RoleCtrl_bak>());
    std::string bad;
    // A value of the wrong type is refused when the text is parsed, before any object exists.
    EXPECT_FALSE(Catalog::ObjectTemplate::Parse(
        R"({"name": "R", "components": [{"type": "CinemachineHideCullingObjects_bak", "fields": {"H": "tall"}}]})", t,
        bad));
}

// Left as they were rather than failing: a switch with neither the target nor a full view,
// a set-up whose camera is gone, a room without a main camera.
TEST_F(CameraMgrBakTest, MissingCamerasAreSurvived) {
    MakeRoom(Kind::Reference);
    // The set-up itself remains and only its camera is gone, which the rig treats like a missing
    // set-up: it logs the error and takes the full view.
    Engine::DestroyImmediate(cfg->cm_RoleDetail->cm.lock()->gameObject());
    lines.clear();
    reference->SetCurCM(cfg->cm_RoleDetail, ctrl);
    EXPECT_THAT(lines, ::testing::Contains(kNullLine));
    EXPECT_EQ(reference->curCM(), cfg->cm_FullView);

    // Now the fallback has no camera either, so the switch leaves the live set-up as it was.
    Engine::DestroyImmediate(cfg->cm_FullView->cm.lock()->gameObject());
    reference->SetCurCM(nullptr, ctrl);
    EXPECT_EQ(reference->curCM(), cfg->cm_FullView);  // nothing changed

    // The first rig goes before the main camera does, so the rest concerns only a rig that never
    // had one.
    Engine::DestroyImmediate(rigObject);
    Engine::DestroyImmediate(camera->gameObject());
    auto lone = GameObject::Create("Lone")->AddComponent<CameraMgr_bak>();
    EXPECT_EQ(lone->mainCamera.lock(), nullptr);
    // A frame, an undo and the destruction each run without a main camera; getting through them is
    // the test.
    engine.Step(0.1f);
    lone->UnSetUpCamera();
    Engine::DestroyImmediate(lone->gameObject());
}

}  // namespace
}  // namespace Tamsel
