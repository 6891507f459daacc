// The reference room's root: the managers it makes, in order, and their end with it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/catalog/ObjectTemplate.h"
#include "platform/engine/Engine.h"
#include "room/data/AudioRoomNetDataMgr_bak.h"
#include "room/logic/RoomManagers_bak.h"
#include "room/roleres/AudioRoomEffectMgr_bak.h"
#include "room/roleres/AudioRoomRoleResourceMgr_bak.h"
#include "room/root/AppRoot_bak.h"
#include "tests/support/ConsoleLines.h"

namespace {

using namespace Tamsel::HotScripts::AudioRoom_Bak;
using ::testing::ElementsAre;
namespace Engine = Tamsel::Engine;

// Checks that AppRoot_bak creates the room's managers on its first frame and ends them when it is
// destroyed. The registry in BaseGameManager_bak is static and outlives a single test, so the
// fixture empties it both before and after. Each test makes an engine, puts the root on an object,
// by code or from a template, and steps a frame before looking at the registry.
class Root : public ::testing::Test {
protected:
    void SetUp() override { BaseGameManager_bak::ResetForTesting(); }
    void TearDown() override { BaseGameManager_bak::ResetForTesting(); }
    Tamsel::Testing::ConsoleLines console;
};

TEST_F(Root, TheRootMakesTheFiveManagersInOrderAndFinishesThemWhenDestroyed) {
    Engine::Engine engine;
    // This must exist before the root first runs, because the effect manager's root object is
    // expected to hang under it.
    auto dynamicRoot = Engine::GameObject::Create("DynamicRoot");
    auto go = Engine::GameObject::Create("AppRoot");
    go->AddComponent<AppRoot_bak>();
    EXPECT_TRUE(BaseGameManager_bak::RegisteredNames().empty());  // not before it first runs
    engine.Step(1.0f / 30);
    // ElementsAre compares order as well as content, so changing the order in which the root makes
    // its managers fails here.
    EXPECT_THAT(BaseGameManager_bak::RegisteredNames(),
                ElementsAre("Tamsel.HotScripts.AudioRoom_Bak.AudioRoomEffectMgr_bak",
                            "Tamsel.HotScripts.AudioRoom_Bak.AudioRoomRoleResourceMgr_bak",
                            "Tamsel.HotScripts.AudioRoom_Bak.AudioRoomScene3dMgr_bak",
                            "Tamsel.HotScripts.AudioRoom_Bak.AudioRoomRoleMgr_bak",
                            "Tamsel.HotScripts.AudioRoom_Bak.AudioRoomNetDataMgr_bak"));
    auto scene = BaseGameManager_bak::Instance<AudioRoomScene3dMgr_bak>();
    ASSERT_TRUE(BaseGameManager_bak::Instance<Tamsel::HotScripts::AudioRoom::AudioRoomNetDataMgr_bak>());
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->sceneId(), 0);
    EXPECT_TRUE(scene->seatButtonsBuilt());
    EXPECT_EQ(scene->State, BaseGameManager_bak::WorkStatus::Inited);  // overrides skip the base
    EXPECT_EQ(engine.targetFrameRate(), 60);
    auto effects = BaseGameManager_bak::Instance<AudioRoomEffectMgr_bak>();
    auto resources = BaseGameManager_bak::Instance<AudioRoomRoleResourceMgr_bak>();
    ASSERT_TRUE(effects);
    ASSERT_TRUE(resources);
    // The local pointer keeps the object reachable after its manager is gone, so the last line can
    // ask whether the engine still counts it as alive.
    auto effectRoot = effects->effectRoot;
    ASSERT_TRUE(effectRoot);
    EXPECT_EQ(effectRoot->transform().parent(), dynamicRoot);
    // The manager was created during the step just taken, and its single wait needs one more
    // frame.
    EXPECT_FALSE(resources->HasInit());
    engine.Step(1.0f / 30);
    EXPECT_EQ(BaseGameManager_bak::RegisteredNames().size(), 5u);  // each frame it does nothing
    EXPECT_TRUE(resources->HasInit());  // no catalog holds the room's content: ready all the same
    EXPECT_FALSE(effects->effect_Start_Init());

    Engine::DestroyImmediate(go);
    // DestroyImmediate ends the managers within the call, so no step is needed before this check.
    // The effect root is checked only after a further step.
    EXPECT_TRUE(BaseGameManager_bak::RegisteredNames().empty());
    engine.Step(1.0f / 30);
    EXPECT_FALSE(Engine::IsAlive(effectRoot));
}

TEST_F(Root, ARoomSceneHoldsTheRootByName) {
    Engine::Engine engine;
    Tamsel::Catalog::ObjectTemplate t;
    std::string error;
    // The template names the component by a type string, so renaming that string's registration
    // would break scenes that hold the root.
    ASSERT_TRUE(Tamsel::Catalog::ObjectTemplate::Parse(R"({"name": "Room", "components": [{"type": "AppRoot_bak"}]})",
                                                       t, error))
        << error;
    auto room = t.Instantiate(nullptr);
    ASSERT_TRUE(room->GetComponent<AppRoot_bak>());
    engine.Step(1.0f / 30);
    // No DynamicRoot was made here, yet all five managers still register.
    EXPECT_EQ(BaseGameManager_bak::RegisteredNames().size(), 5u);
}

}  // namespace
