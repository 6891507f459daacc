/*
 * Runs Lua expressions against a live camera rig and checks what the binding hands back. The
 * fixture builds the scene in C++ and publishes its objects as script globals; the tests then send
 * rows of an expression and its expected text, and take an empty result as success. Afterwards
 * they read the C++ objects directly, to see that accepted calls reached them and refused ones
 * changed nothing. Rows of one test share the same objects, so their order matters.
 */
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/script/Binding.h"
#include "room/camera/CameraMgr.h"
#include "room/camera/CharacterVirtualHeadRig.h"
#include "room/camera/CinemachineHideCullingObjects.h"
#include "room/camerabind/BindRoomCamera.h"
#include "tests/camera/CameraRoomFixture.h"
#include "tests/camera/ScriptCheckFixture.h"

namespace Tamsel {
namespace {
using Engine::GameObject;

// The scripts' view of a room: the rig on "Rig", a role, a second role "Other" and a head rig.
class CameraBindingTest : public Testing::ScriptCheckFixture {
protected:
    void SetUp() override {
        ScriptCheckFixture::SetUp();
        // The types are registered before the globals are set and before a script names
        // Tamsel.CameraMgr or the enums.
        CameraBind::Register();
        auto main = GameObject::Create("Main Camera");
        main->set_tag("MainCamera");
        main->AddComponent<Render::Camera>();
        head = Testing::MakeRole(role);
        other = GameObject::Create("Other");
        // The configuration exists before CameraMgr is added, since the rig answers GetCM from it.
        cfg = Testing::MakeCameraCfg();
        rigObject = GameObject::Create("Rig");
        mgr = rigObject->AddComponent<CameraMgr>();
        headRig = GameObject::Create("HeadRig")->AddComponent<CharacterVirtualHeadRig>();
        // The list is static and outlives a test, so it is emptied here and again in TearDown;
        // otherwise the "0" expected first by the hider's test would depend on what ran before.
        CinemachineHideCullingObjects::ShouldCullOffTransforms().clear();
        LoadChecks();
        SetGlobal("rigObject", rigObject);
        SetGlobal("role", role);
        SetGlobal("other", other);
        SetGlobal("head", head);
        SetGlobal("headRig", headRig);
    }
    void TearDown() override {
        CinemachineHideCullingObjects::ShouldCullOffTransforms().clear();
        ScriptCheckFixture::TearDown();
        // The blend asset's failed load ends on a later frame.
        engine.Step(0.0f);
    }
    std::shared_ptr<GameObject> role, head, other, rigObject;
    std::shared_ptr<AudioRoomCameraCfg> cfg;
    std::shared_ptr<CameraMgr> mgr;
    std::shared_ptr<CharacterVirtualHeadRig> headRig;
};

// Covers lookups, then switches, on one rig. The forced switch to FullView starts the protection
// that makes the later unforced RoleDetail switch fail, so these rows cannot be reordered.
TEST_F(CameraBindingTest, ScriptsLookUpAndSwitchSetUps) {
    ASSERT_EQ(Exec(R"lua(
        mgr = rigObject:GetComponent(Tamsel.CameraMgr)
        T = Tamsel.CMType
    )lua"),
              "");
    // Lua counts from 1, so chairIdxs[9] is the ninth entry, chair 8. A lookup that finds nothing
    // gives nil, while an argument of the wrong type gives an error.
    EXPECT_EQ(Run(R"lua({
        {"mgr.curCM", "nil"},
        {"mgr:GetCM(T.FullView).type", "0"},
        {"mgr:GetCM(T.RoleDetail).isPOV", "true"},
        {"mgr:GetCM(T.Foucs_ChairGroup).chairIdxs[9]", "8"},
        {"mgr:GetCM(7)", "nil"},
        {"mgr:GetCM_Chair(7).type", "3"},
        {"mgr:GetCM_Chair(-1) == mgr:GetCM(T.ChairFollowLook)", "true"},
        {"#mgr:GetCM_ChairGroup({3, 5}).chairIdxs", "3"},
        {"mgr:GetCM_ChairGroup({3, 12})", "nil"},
        {"#mgr:GetCM_ChairGroup(nil).chairIdxs", "3"},
        {"mgr:SetCurCM(mgr:GetCM(T.FollowLook), role.transform, false)", "nil"},
        {"mgr.curCM.type", "1"},
        {"mgr.curCM.targetGO == role", "true"},
        {"mgr:SetCurCM(mgr:GetCM(T.FullView), nil, true)", "nil"},
        {"mgr.curCM.type", "0"},
        {"mgr.curCM.targetGO", "nil"},
        {"mgr:SetCurCM(mgr:GetCM(T.RoleDetail), nil, false)", "nil"},
        {"mgr.curCM.type", "0"},
        {"mgr:GetCM('far')", "error: bad argument"},
        {"mgr:GetCM_ChairGroup(5)", "error: bad argument"},
        {"mgr:SetCurCM(role, nil, false)", "error: bad argument"},
    })lua"),
              "");
    // The refused unforced switch during the protection wrote the rig's own line.
    EXPECT_TRUE(Logged("非强制切换，但镜头在保护期，不能切换！"));
    EXPECT_EQ(mgr->curCM(), cfg->cm_FullView);
    // FollowLook went live earlier in the script, so its camera being off shows that the forced
    // switch also turned off the one it replaced.
    EXPECT_TRUE(cfg->cm_FullView->cm.lock()->gameObject()->activeSelf());
    EXPECT_FALSE(cfg->cm_FollowLook->cm.lock()->gameObject()->activeSelf());
}

TEST_F(CameraBindingTest, ScriptsReadAndReplaceTheHidersRoleList) {
    ASSERT_EQ(Exec("H = Tamsel.CinemachineHideCullingObjects"), "");
    // An assignment is a statement in Lua, so it is wrapped in a function to serve as an
    // expression; the function returns nothing, which reads as "nil". Assigning 3 is refused and
    // the two entries stay.
    EXPECT_EQ(Run(R"lua({
        {"#H.ShouldCullOffTransforms", "0"},
        {"(function() H.ShouldCullOffTransforms = {role.transform, other.transform} end)()", "nil"},
        {"#H.ShouldCullOffTransforms", "2"},
        {"H.ShouldCullOffTransforms[2] == other.transform", "true"},
        {"(function() H.ShouldCullOffTransforms = 3 end)()", "error: bad argument"},
        {"#H.ShouldCullOffTransforms", "2"},
    })lua"),
              "");
    ASSERT_EQ(CinemachineHideCullingObjects::ShouldCullOffTransforms().size(), 2u);
    // A role that is gone is left out of what the scripts read.
    Engine::DestroyImmediate(other);
    // With "Other" destroyed, the remaining role is still at index 1, and assigning nil empties
    // the list instead of being refused.
    EXPECT_EQ(Run(R"lua({
        {"#H.ShouldCullOffTransforms", "1"},
        {"H.ShouldCullOffTransforms[1] == role.transform", "true"},
        {"(function() H.ShouldCullOffTransforms = nil end)()", "nil"},
        {"#H.ShouldCullOffTransforms", "0"},
    })lua"),
              "");
}

TEST_F(CameraBindingTest, ScriptsInitTheHeadRig) {
    // Mode 5 has the right type but names no CorrectionMode, so its error differs from the one for
    // a string in place of the offset.
    EXPECT_EQ(Run(R"lua({
        {"headRig:Init(role.transform, head.transform, Vector3(0, 2, 0), Tamsel.CorrectionMode.Speed, 3)",
         "nil"},
        {"headRig:Init(role.transform, head.transform, Vector3(0, 2, 0), 5, 3)", "error: no CorrectionMode 5"},
        {"headRig:Init(role.transform, head.transform, 'up', 0, 3)", "error: bad argument"},
    })lua"),
              "");
    EXPECT_EQ(headRig->root.lock(), role->transform().shared());
    EXPECT_EQ(headRig->realHeadRig.lock(), head->transform().shared());
    EXPECT_EQ(headRig->headFixedOffset.y, 2.0f);
    // The refused call carried mode 5, so finding Speed here shows that it was turned down before
    // it wrote anything to the mode.
    EXPECT_EQ(headRig->correctionMode, CorrectionMode::Speed);
    EXPECT_EQ(headRig->correctionFactor, 3.0f);
}

}  // namespace
}  // namespace Tamsel
