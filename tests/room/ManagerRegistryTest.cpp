// The reference room's manager registry.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/ConsoleLines.h"

#include "platform/catalog/ObjectTemplate.h"
#include "platform/engine/Engine.h"
#include "room/logic/RoomManagers_bak.h"

namespace {

using namespace Tamsel::HotScripts::AudioRoom_Bak;
using ::testing::ElementsAre;
using Tamsel::Testing::ConsoleLines;
namespace Engine = Tamsel::Engine;

// Shared by the three manager types, so the order of calls across managers can be checked. SetUp
// clears it for each test.
std::vector<std::string> g_log;

// Each N gives a distinct type with the same behaviour, which the registry needs because it keeps
// one manager per type.
template <int N>
class TestMgr : public BaseGameManager_bak {
public:
    static constexpr const char* kFullName = N == 1   ? "Tests.First_bak"
                                             : N == 2 ? "Tests.Second_bak"
                                                      : "Tests.Third_bak";
    TestMgr() = default;
    // The tag shows whose constructor arguments were kept when a type is registered twice.
    explicit TestMgr(std::string tag) : tag(std::move(tag)) {}
    std::string tag;
    // Lets a test call back into the registry from within OnDestroy.
    std::function<void()> onDestroy;
    void Init() override {
        BaseGameManager_bak::Init();
        g_log.push_back(std::string(kFullName) + ".Init");
    }
    void OnDestroy() override {
        // Looks itself up by its dynamic type. This tells the two ways apart: Destroy unregisters
        // first and logs "(gone)", while DestroyAll calls OnDestroy with the entry still in place
        // and logs "(registered)".
        const bool registered = Find(typeid(*this)).get() == this;
        g_log.push_back(std::string(kFullName) + ".OnDestroy" + (registered ? " (registered)" : " (gone)"));
        BaseGameManager_bak::OnDestroy();
        // Runs last, so whatever the hook triggers is logged after this manager's own line.
        if (onDestroy) onDestroy();
    }
};
using First = TestMgr<1>;
using Second = TestMgr<2>;
using Third = TestMgr<3>;

class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        BaseGameManager_bak::ResetForTesting();
        g_log.clear();
    }
    // The registry is static and outlives the fixture, so it is reset on both sides of a test.
    void TearDown() override { BaseGameManager_bak::ResetForTesting(); }
    ConsoleLines console;
};

// The second call returns the existing manager, drops its own argument "b", runs no further Init
// and reports the duplicate on the console.
TEST_F(Registry, NewMgrTwiceKeepsTheFirstWithOneInitAndOneErrorLine) {
    auto first = BaseGameManager_bak::NewMgr<First>("a");
    auto again = BaseGameManager_bak::NewMgr<First>("b");
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->tag, "a");
    EXPECT_THAT(g_log, ElementsAre("Tests.First_bak.Init"));
    EXPECT_THAT(console.lines, ElementsAre("error: BaseGameManager: already exsit Tests.First_bak"));
    EXPECT_EQ(BaseGameManager_bak::Instance<First>(), first);
    EXPECT_EQ(BaseGameManager_bak::FindByName("Tests.First_bak"), first);
    EXPECT_EQ(first->State, BaseGameManager_bak::WorkStatus::Inited);
}

TEST_F(Registry, DestroyUnregistersBeforeOnDestroyAndRefusesPersistentOrAbsent) {
    // Destroying a type that was never registered returns false and logs nothing.
    EXPECT_FALSE(BaseGameManager_bak::Destroy<First>());
    auto first = BaseGameManager_bak::NewMgr<First>();
    auto second = BaseGameManager_bak::NewMgr<Second>();
    second->IsPersistence = true;
    EXPECT_TRUE(BaseGameManager_bak::Destroy<First>());
    EXPECT_EQ(BaseGameManager_bak::Instance<First>(), nullptr);
    EXPECT_EQ(first->State, BaseGameManager_bak::WorkStatus::Destroyed);
    // The refusal leaves the manager registered and its OnDestroy uncalled, which is why the log
    // below has no such line for Second.
    EXPECT_FALSE(BaseGameManager_bak::Destroy<Second>());
    EXPECT_EQ(BaseGameManager_bak::Instance<Second>(), second);
    EXPECT_THAT(g_log,
                ElementsAre("Tests.First_bak.Init", "Tests.Second_bak.Init", "Tests.First_bak.OnDestroy (gone)"));
}

TEST_F(Registry, DestroyAllFinishesOthersInOrderWhileRegisteredAndKeepsThePersistent) {
    auto first = BaseGameManager_bak::NewMgr<First>();
    auto second = BaseGameManager_bak::NewMgr<Second>();
    auto third = BaseGameManager_bak::NewMgr<Third>();
    second->IsPersistence = true;
    // Drops the three Init lines, leaving only what the walk itself logs.
    g_log.clear();
    BaseGameManager_bak::DestroyAll();
    EXPECT_THAT(g_log, ElementsAre("Tests.First_bak.OnDestroy (registered)", "Tests.Third_bak.OnDestroy (registered)"));
    EXPECT_THAT(BaseGameManager_bak::RegisteredNames(), ElementsAre("Tests.Second_bak"));
    EXPECT_EQ(second->State, BaseGameManager_bak::WorkStatus::Inited);
    // A new root may register the same types again.
    auto fresh = BaseGameManager_bak::NewMgr<First>();
    EXPECT_NE(fresh, first);
    // Registration order: Second kept its place through DestroyAll, and the new First was added
    // after it.
    EXPECT_THAT(BaseGameManager_bak::RegisteredNames(), ElementsAre("Tests.Second_bak", "Tests.First_bak"));
}

// DestroyAll must tolerate the registry changing under it. First's hook destroys Second, whose own
// hook destroys First again, and then registers Third. The walk must not visit Second a second
// time, nor finish Third.
TEST_F(Registry, AnOnDestroyThatDestroysOrRegistersManagersBreaksNothingDuringDestroyAll) {
    auto first = BaseGameManager_bak::NewMgr<First>();
    auto second = BaseGameManager_bak::NewMgr<Second>();
    // First's OnDestroy destroys Second (not yet visited) and registers Third.
    first->onDestroy = [] {
        EXPECT_TRUE(BaseGameManager_bak::Destroy<Second>());
        BaseGameManager_bak::NewMgr<Third>();
    };
    // A later destroy of First, already finished by the walk, unregisters it without a
    // second OnDestroy.
    second->onDestroy = [] { BaseGameManager_bak::Destroy<First>(); };
    g_log.clear();
    BaseGameManager_bak::DestroyAll();
    // Second is "(gone)" because the nested Destroy unregistered it, and First appears once
    // despite being destroyed twice.
    EXPECT_THAT(g_log, ElementsAre("Tests.First_bak.OnDestroy (registered)", "Tests.Second_bak.OnDestroy (gone)",
                                   "Tests.Third_bak.Init"));
    // Third was registered during the walk, so it survives it, with an Init and no OnDestroy.
    EXPECT_THAT(BaseGameManager_bak::RegisteredNames(), ElementsAre("Tests.Third_bak"));
}

}  // namespace
