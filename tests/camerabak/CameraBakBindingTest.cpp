/*
 * Drives the reference rig and its hider from Lua, with the C++ objects handed over as globals.
 * Each test fetches the components by their script types, runs a table of calls through the
 * fixture's Check, and then confirms the outcome on the C++ side. The calls in a table run in
 * order against the same rig, so a row may depend on the state left by the rows above it.
 */
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/LayerMask.h"
#include "platform/mesh/Renderer.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "room/camerabak/CameraMgr_bak.h"
#include "room/camerabakbind/BindReferenceCamera.h"
#include "tests/camera/CameraRoomFixture.h"
#include "tests/camera/ScriptCheckFixture.h"

namespace Tamsel {
namespace {
using Engine::GameObject;
using HotScripts::AudioRoom_Bak::CameraMgr_bak;
using HotScripts::AudioRoom_Bak::RoleCtrl_bak;

// The scripts' view of the reference room: the rig on "Rig" and an avatar with its "Head".
class CameraBakBindingTest : public Testing::ScriptCheckFixture {
protected:
    // The script host has to stand before anything is registered or set as a global. The
    // configuration is made before the rig, and "Head" sits directly below the avatar, where
    // GetBoneTr looks for it.
    void SetUp() override {
        ScriptCheckFixture::SetUp();
        CameraBakBind::Register();
        camera = Testing::MakeMainCamera();
        avatar = GameObject::Create("Avatar");
        avatar->transform().set_position({0, 0, 10});
        ctrl = avatar->AddComponent<RoleCtrl_bak>();
        head = GameObject::Create("Head");
        head->transform().SetParent(avatar, false);
        cfg = Testing::MakeCameraCfg();
        rigObject = GameObject::Create("Rig");
        mgr = rigObject->AddComponent<CameraMgr_bak>();
        LoadChecks();
        SetGlobal("rigObject", rigObject);
        SetGlobal("avatar", avatar);
        SetGlobal("head", head);
    }
    void TearDown() override {
        ScriptCheckFixture::TearDown();
        engine.Step(0.0f);  // the blend asset's failed load ends on a later frame
    }

    std::shared_ptr<Render::Camera> camera;
    std::shared_ptr<GameObject> avatar, head, rigObject;
    std::shared_ptr<RoleCtrl_bak> ctrl;
    std::shared_ptr<AudioRoomCameraCfg> cfg;
    std::shared_ptr<CameraMgr_bak> mgr;
};

TEST_F(CameraBakBindingTest, ScriptsSwitchSetUpsAimedAtAvatarControllers) {
    ASSERT_EQ(Exec(R"lua(
        B = Tamsel.HotScripts.AudioRoom_Bak
        mgr = rigObject:GetComponent(B.CameraMgr_bak)
        ctrl = avatar:GetComponent(B.RoleCtrl_bak)
        T = Tamsel.CMType
    )lua"),
              "");
    // A call that returns nothing reads as "nil". Seats 3 and 5 find the group [3, 4, 5], hence
    // three indices, while no group holds seat 12. Switching to nil falls back to the full view,
    // whose type is 0. Arguments of the wrong class raise an error and leave the live set-up
    // alone.
    EXPECT_EQ(Run(R"lua({
        {"mgr:GetBoneTr(ctrl, 'Head') == head.transform", "true"},
        {"mgr:GetBoneTr(nil, 'Head')", "nil"},
        {"mgr.curCM", "nil"},
        {"mgr:GetCM_Chair(7) == mgr:GetCM(T.ChairFollowLook)", "true"},
        {"#mgr:GetCM_ChairGroup({3, 5}).chairIdxs", "3"},
        {"mgr:GetCM_ChairGroup({3, 12})", "nil"},
        {"mgr:SetCurCM(mgr:GetCM(T.RoleDetail), ctrl)", "nil"},
        {"mgr.curCM.targetGO == avatar", "true"},
        {"mgr:SetCurCM(mgr:GetCM(T.FollowLook), ctrl)", "nil"},
        {"mgr.curCM.type", "1"},
        {"mgr:SetCurCM(nil, nil)", "nil"},
        {"mgr.curCM.type", "0"},
        {"mgr:SetFoucsOnRole(ctrl)", "nil"},
        {"mgr:SetFouceOnEvent()", "nil"},
        {"mgr:SetCurCM(avatar, ctrl)", "error: bad argument"},
        {"mgr:SetCurCM(mgr:GetCM(T.FollowLook), avatar)", "error: bad argument"},
        {"mgr:UnSetUpCamera()", "nil"},
    })lua"),
              "");
    // Undoing the camera set-up restores the mask but leaves the full view as the live set-up.
    // Setting up again opens the mask to every layer (-1).
    EXPECT_EQ(mgr->curCM(), cfg->cm_FullView);
    EXPECT_EQ(camera->cullingMask, 0x0F);
    ASSERT_EQ(Exec("mgr:SetUpCamera()"), "");
    EXPECT_EQ(camera->cullingMask, -1);
}

TEST_F(CameraBakBindingTest, ScriptsDriveTheHider) {
    camera->orthographic = false;
    auto wall = GameObject::Create("Wall");
    wall->set_layer(Engine::LayerMask::NameToLayer("Environment"));
    wall->transform().set_position({0, 0, 5});
    wall->AddComponent<Physics::BoxCollider>()->size = {0.2f, 0.2f, 0.05f};
    auto renderer = wall->AddComponent<Engine::MeshRenderer>();
    engine.Step(0.1f);  // the hider takes the camera when it first runs
    ASSERT_EQ(Exec(R"lua(
        B = Tamsel.HotScripts.AudioRoom_Bak
        hider = rigObject:GetComponent(B.CinemachineHideCullingObjects_bak)
    )lua"),
              "");
    // Culling is stopped first, so the wall at z = 5 is hidden by the explicit check towards z =
    // 10 and not by the hider's own updates.
    EXPECT_EQ(Run(R"lua({
        {"hider:StopCulling()", "nil"},
        {"hider:CheckCollisionMultiPos({Vector3(0, 0, 10)})", "nil"},
    })lua"),
              "");
    EXPECT_FALSE(renderer->enabled());
    // nil is accepted as a list without points; a string is refused as a bad argument.
    EXPECT_EQ(Run(R"lua({
        {"hider:CheckCollisionMultiPos(nil)", "nil"},
        {"hider:StartCulling(avatar)", "nil"},
        {"hider:StartCullingGroup()", "nil"},
        {"hider:CheckCollisionMultiPos('far')", "error: bad argument"},
    })lua"),
              "");
    EXPECT_FALSE(renderer->enabled());  // no aim points: nothing comes back
    auto hider = mgr->hideBehaviour;
    EXPECT_TRUE(hider->isGroupCulling);
    // Group mode leaves the aim of the earlier StartCulling call in place.
    EXPECT_EQ(hider->aimGO.lock(), avatar);
    ASSERT_EQ(Exec("hider:StopCulling()"), "");
    EXPECT_TRUE(renderer->enabled());
    EXPECT_FALSE(hider->isCulling);
}

}  // namespace
}  // namespace Tamsel
