// The reference room's role resources: ready after one wait whatever the loads do, the role
// template ids drawn by index, and the loads given back when the manager ends.
#include <gtest/gtest.h>

#include "core/singleton/CoroutineHelper.h"
#include "room/roleres/AudioRoomRoleResourceMgr_bak.h"
#include "tests/room/RoomContent.h"

namespace {

using namespace Tamsel;
using HotScripts::AudioRoom_Bak::AudioRoomRoleResourceMgr_bak;
using Testing::kControllerAddress;
using Testing::kRoleHudAddress;

// Runs the role resource manager against hand-made catalog content and a scripted random source.
// NewMgr starts two loads and a routine that raises the ready flag after one wait; neither looks
// at the other, so the tests follow HasInit and the load handles separately. Time moves only when
// a test steps frames, through Frames or Until. Destroy stops the routine and releases the
// handles, including those of loads still running.
class RoleResources : public Testing::RoomContent {};

TEST_F(RoleResources, ReadyAfterTheSingleWaitWhileBothLoadsAreHeld) {
    RegisterContent();
    // Loads are matched by address through this set, so both stay incomplete, however many frames
    // pass, until it is cleared.
    held = {kControllerAddress, kRoleHudAddress};
    auto mgr = BaseGameManager_bak::NewMgr<AudioRoomRoleResourceMgr_bak>();
    EXPECT_FALSE(mgr->HasInit());
    EXPECT_TRUE(mgr->initCor.running());
    Frames(1);
    EXPECT_TRUE(mgr->HasInit());
    EXPECT_FALSE(mgr->initCor.running());
    EXPECT_FALSE(mgr->aniController->isComplete);
    EXPECT_FALSE(mgr->roleHUD->isComplete);
    EXPECT_EQ(mgr->State, BaseGameManager_bak::WorkStatus::Inited);  // the overrides skip the base

    held.clear();
    ASSERT_TRUE(Until([&] { return mgr->aniController->isComplete && mgr->roleHUD->isComplete; }));
    ASSERT_TRUE(mgr->aniController->isSuccess);
    EXPECT_EQ(mgr->aniController->result()->desc().name, "Mr_AudioRoom");
    ASSERT_TRUE(mgr->roleHUD->isSuccess);
    auto hud = mgr->roleHUD->result()->Instantiate(nullptr);  // a template, copied at will
    EXPECT_EQ(hud->name(), "RoleHUDRoot");
    EXPECT_TRUE(hud->transform().Find("NameTip"));

    // The manager drops its two handle fields when destroyed, so copies are needed to read the
    // release flags afterwards.
    auto controller = mgr->aniController;
    auto hudHandle = mgr->roleHUD;
    EXPECT_TRUE(BaseGameManager_bak::Destroy<AudioRoomRoleResourceMgr_bak>());
    EXPECT_TRUE(controller->isRelease);
    EXPECT_TRUE(hudHandle->isRelease);
    EXPECT_FALSE(mgr->aniController);
    EXPECT_FALSE(mgr->roleHUD);
}

TEST_F(RoleResources, MissingContentLeavesTheLoadsFailedAndTheFlagReadyAllTheSame) {
    // The argument lists the addresses to leave out, so only the three effect templates are
    // registered.
    RegisterContent({kControllerAddress, kRoleHudAddress});
    auto mgr = BaseGameManager_bak::NewMgr<AudioRoomRoleResourceMgr_bak>();
    ASSERT_TRUE(Until([&] { return mgr->aniController->isComplete && mgr->roleHUD->isComplete; }));
    EXPECT_TRUE(mgr->HasInit());
    EXPECT_FALSE(mgr->aniController->isSuccess);
    EXPECT_FALSE(mgr->roleHUD->isSuccess);
    // The std::string copy lets the address be joined to the text with +, which two C strings
    // would not allow.
    for (const std::string address : {kControllerAddress, kRoleHudAddress}) {
        EXPECT_TRUE(HasLine("error: " + address + " is valid.")) << address;
        EXPECT_TRUE(HasLine("error: Failed to load " + address)) << address;
    }
}

TEST_F(RoleResources, DestroyedBeforeTheWaitEndsStopsTheRoutine) {
    RegisterContent();
    held = {kControllerAddress, kRoleHudAddress};
    auto mgr = BaseGameManager_bak::NewMgr<AudioRoomRoleResourceMgr_bak>();
    auto controller = mgr->aniController;
    EXPECT_TRUE(BaseGameManager_bak::Destroy<AudioRoomRoleResourceMgr_bak>());
    EXPECT_FALSE(mgr->initCor.running());
    // One frame ends the wait, so a routine still alive after three would have set the flag.
    Frames(3);
    EXPECT_FALSE(mgr->HasInit());
    EXPECT_TRUE(controller->isRelease);
    held.clear();
    ASSERT_TRUE(Until([&] { return controller->isComplete; }));  // arrives and goes straight back
    EXPECT_EQ(Catalog::ContentCatalog::Instance().trackedCount(), 0u);
}

TEST_F(RoleResources, WithoutTheRoutineHostTheEndMakesNoNewOne) {
    RegisterContent();
    auto mgr = BaseGameManager_bak::NewMgr<AudioRoomRoleResourceMgr_bak>();
    // The host goes before the managers, so stopping the routine must cope without one and not
    // create a replacement.
    Engine::DestroyImmediate(Common::CoroutineHelper::Instance()->gameObject());
    ASSERT_FALSE(Common::CoroutineHelper::Exist());
    BaseGameManager_bak::DestroyAll();
    EXPECT_FALSE(Common::CoroutineHelper::Exist());
    EXPECT_FALSE(mgr->HasInit());
}

TEST_F(RoleResources, EachScriptedIndexGivesItsTemplateId) {
    AudioRoomRoleResourceMgr_bak mgr;
    // The ids skip 7, 8, 14, 17 and 18, so index and id drift apart: index 6 gives 9, index 11
    // gives 15 and index 13 gives 19.
    const int expected[14] = {1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 15, 16, 19};
    for (int index = 0; index < 14; ++index) {
        random->ints = {index};
        EXPECT_EQ(mgr.PickRoleTemplateId(), expected[index]) << index;
    }
    // Every draw is over the whole list, so each id has the same chance.
    ASSERT_EQ(random->asked.size(), 14u);
    // The list has 14 entries, so the upper bound of 14 must be exclusive: 13 is the last usable
    // index.
    for (const auto& range : random->asked) EXPECT_EQ(range, std::make_pair(0, 14));

    random->ints = {13};
    EXPECT_EQ(mgr.CreateAudioRoomRole(), nullptr);  // the draw happens; no controller is made yet
    EXPECT_EQ(random->asked.size(), 15u);
    EXPECT_TRUE(random->ints.empty());
}

}  // namespace
