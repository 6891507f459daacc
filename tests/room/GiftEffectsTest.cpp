// The reference room's gift effects: one pool of inactive clones per effect under
// "Effect_Root", nothing before its template has arrived, the pools' reuse rules, templates
// that never arrive, and the end of the manager.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "room/roleres/AudioRoomEffectMgr_bak.h"
#include "tests/room/RoomContent.h"

namespace {

using namespace Tamsel;
using HotScripts::AudioRoom_Bak::AudioRoomEffectMgr_bak;
using GameObjectPtr = std::shared_ptr<Engine::GameObject>;

// One effect's operations.
struct Effect {
    const char* name;
    // Used as the key in `held` and compared as text in `Loaded`, so it must be exactly the
    // address the manager loads from.
    const char* address;
    const char* templateName;
    // The member pointers let one test body run against any of the three effects. They need the
    // manager's methods and pool fields to be public.
    GameObjectPtr (AudioRoomEffectMgr_bak::*get)();
    void (AudioRoomEffectMgr_bak::*free)(const GameObjectPtr&);
    bool (AudioRoomEffectMgr_bak::*ready)() const;
    std::unique_ptr<AudioRoomEffectMgr_bak::EffectPool> AudioRoomEffectMgr_bak::*pool;
};

// The order matters: tests pick rows by index, 0 for start, 1 for looping and 2 for end.
const Effect kEffects[] = {
    {"start", Testing::kStartAddress, "Effect_CT_Love_Start", &AudioRoomEffectMgr_bak::GetEffect_Start,
     &AudioRoomEffectMgr_bak::FreeEffect_Start, &AudioRoomEffectMgr_bak::effect_Start_Init,
     &AudioRoomEffectMgr_bak::effect_Start_Pool},
    {"looping", Testing::kLoopingAddress, "Effect_CT_Love_Gift", &AudioRoomEffectMgr_bak::GetEffect_Looping,
     &AudioRoomEffectMgr_bak::FreeEffect_Looping, &AudioRoomEffectMgr_bak::effect_Looping_Init,
     &AudioRoomEffectMgr_bak::effect_Looping_Pool},
    {"end", Testing::kEndAddress, "Effect_CT_Love_Hit", &AudioRoomEffectMgr_bak::GetEffect_End,
     &AudioRoomEffectMgr_bak::FreeEffect_End, &AudioRoomEffectMgr_bak::effect_End_Init,
     &AudioRoomEffectMgr_bak::effect_End_Pool},
};

class GiftEffects : public Testing::RoomContent {
protected:
    // NewMgr returns the manager already registered for a type, so a test that calls this in a
    // loop must reset the registry before each round.
    std::shared_ptr<AudioRoomEffectMgr_bak> Make() { return BaseGameManager_bak::NewMgr<AudioRoomEffectMgr_bak>(); }
    // shared_ptr has no `->*` operator, hence the raw pointer from `get()`.
    GameObjectPtr Get(const Effect& e) { return (mgr.get()->*e.get)(); }
    void Free(const Effect& e, const GameObjectPtr& go) { (mgr.get()->*e.free)(go); }
    bool Ready(const Effect& e) const { return (mgr.get()->*e.ready)(); }
    // Differs from `Ready`: a failed load also completes, but makes no pool. The load handles are
    // cleared when the manager is destroyed, so call this only while it is alive.
    bool Loaded(const Effect& e) const {
        // Wrapping one side in std::string compares the text; two `const char*` would compare
        // pointers.
        auto handle = e.address == std::string(Testing::kStartAddress)     ? mgr->load_Effect_Start
                      : e.address == std::string(Testing::kLoopingAddress) ? mgr->load_Effect_Looping
                                                                           : mgr->load_Effect_End;
        return handle->isComplete;
    }
    std::shared_ptr<AudioRoomEffectMgr_bak> mgr;
};

TEST_F(GiftEffects, EffectRootIsMadeUnderDynamicRoot) {
    RegisterContent();
    mgr = Make();
    ASSERT_TRUE(mgr->effectRoot);
    EXPECT_EQ(mgr->effectRoot->name(), "Effect_Root");
    EXPECT_EQ(mgr->effectRoot->transform().parent(), dynamicRoot);
    // Inited is reached inside NewMgr, with no frame run and so without waiting for the templates.
    EXPECT_EQ(mgr->State, BaseGameManager_bak::WorkStatus::Inited);
}

TEST_F(GiftEffects, EachEffectIsPooledOnceItsOwnTemplateHasArrived) {
    RegisterContent();
    for (const Effect& effect : kEffects) {
        SCOPED_TRACE(effect.name);
        // Without this, the second round would get the first round's manager back, with its pools
        // already filled.
        BaseGameManager_bak::ResetForTesting();
        // Set before `Make`, because the manager starts its loads while it is being created.
        held = {Testing::kStartAddress, Testing::kLoopingAddress, Testing::kEndAddress};
        held.erase(effect.address);  // only this one arrives
        mgr = Make();
        EXPECT_FALSE(Ready(effect));
        EXPECT_EQ(Get(effect), nullptr);  // not loaded yet
        // An ASSERT, since without a pool the Gets below would return null and the clones could
        // not be inspected.
        ASSERT_TRUE(Until([&] { return Ready(effect); }));
        for (const Effect& other : kEffects) {
            if (&other == &effect) continue;
            EXPECT_FALSE(Ready(other)) << other.name;
            EXPECT_EQ(Get(other), nullptr) << other.name;
        }

        auto first = Get(effect);
        auto second = Get(effect);  // none free: a new clone
        ASSERT_TRUE(first);
        ASSERT_TRUE(second);
        EXPECT_NE(first, second);
        // Clones come out inactive and already parented, so showing one is left to the borrower.
        for (const auto& clone : {first, second}) {
            EXPECT_EQ(clone->name(), effect.templateName);
            EXPECT_FALSE(clone->activeSelf());
            EXPECT_EQ(clone->transform().parent(), mgr->effectRoot);
        }
        // Just the two clones: neither the template nor the other effects add a child under the
        // root.
        EXPECT_EQ(mgr->effectRoot->transform().childCount(), 2);

        Free(effect, first);
        EXPECT_EQ(Get(effect), first);  // the freed one comes back
        const auto& pool = mgr.get()->*effect.pool;
        // countAll counts clones made, lent or free. Two were made, and the one freed was lent
        // again, which leaves 2 in all and 0 inactive.
        EXPECT_EQ(pool->countAll(), 2);
        EXPECT_EQ(pool->countInactive(), 0);
        mgr->OnDestroy();
    }
}

// Free clones behave as a stack: freeing a, then b, gives back b, then a. The third Get finds none
// free and makes c, so the total goes from 2 to 3 and stays there.
TEST_F(GiftEffects, TheMostRecentlyFreedCloneComesBackFirstAndPoolsNeverShrink) {
    RegisterContent();
    mgr = Make();
    const Effect& hit = kEffects[2];
    ASSERT_TRUE(Until([&] { return Ready(hit); }));
    auto a = Get(hit);
    auto b = Get(hit);
    a->SetActive(true);  // the borrower shows it, then hides it before giving it back
    a->SetActive(false);
    Free(hit, a);
    Free(hit, b);
    EXPECT_EQ(Get(hit), b);
    EXPECT_EQ(Get(hit), a);
    auto c = Get(hit);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_EQ(mgr->effect_End_Pool->countAll(), 3);
    EXPECT_EQ(mgr->effectRoot->transform().childCount(), 3);
}

// The pool neither changes the active flag nor looks for duplicates. Two frees of one clone leave
// countInactive at 2 while countAll is 1, and the next two Gets lend the same object to two
// borrowers. Each Get must therefore be matched by exactly one Free.
TEST_F(GiftEffects, AFreeIsNotADeactivationAndACloneFreedTwiceIsStoredTwice) {
    RegisterContent();
    mgr = Make();
    const Effect& start = kEffects[0];
    ASSERT_TRUE(Until([&] { return Ready(start); }));
    auto clone = Get(start);
    clone->SetActive(true);
    Free(start, clone);
    EXPECT_TRUE(clone->activeSelf());  // deactivating is the borrower's step
    clone->SetActive(false);
    Free(start, clone);
    EXPECT_EQ(mgr->effect_Start_Pool->countInactive(), 2);
    EXPECT_EQ(Get(start), clone);
    EXPECT_EQ(Get(start), clone);  // handed out twice
    EXPECT_EQ(mgr->effect_Start_Pool->countAll(), 1);
}

TEST_F(GiftEffects, FreesOfNoneAndBeforeTheTemplateArrivedAreIgnored) {
    RegisterContent();
    held = {Testing::kLoopingAddress};
    mgr = Make();
    const Effect& looping = kEffects[1];
    // An object the pool never made. Had the early free been remembered, the first Get after
    // loading would return it, which the last checks rule out.
    auto stray = Engine::GameObject::Create("Stray");
    Free(looping, stray);  // not loaded: ignored
    Free(looping, nullptr);
    held.clear();
    ASSERT_TRUE(Until([&] { return Ready(looping); }));
    Free(looping, nullptr);  // loaded, but none: ignored
    // A stored null would count as a free entry here and be handed out by a later Get.
    EXPECT_EQ(mgr->effect_Looping_Pool->countInactive(), 0);
    auto clone = Get(looping);
    EXPECT_NE(clone, stray);
    EXPECT_EQ(clone->name(), "Effect_CT_Love_Gift");
}

// Two ways to fail: the address is absent from the catalog, or it is present but its content has a
// number where the name should be text. Both must leave the start and looping effects working.
TEST_F(GiftEffects, ATemplateThatNeverArrivesLeavesOnlyItsEffectUnavailable) {
    const std::string end = Testing::kEndAddress;
    struct Case {
        const char* name;
        std::set<std::string> missing;
        std::map<std::string, std::string> replaced;
        bool addressKnown;
    };
    const Case cases[] = {
        {"missing", {end}, {}, false},
        {"unreadable", {}, {{end, R"({"name": 7})"}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case registers its own content, so catalog, registry and console lines start empty;
        // otherwise the first case's entries and errors would leak into the second.
        Catalog::ContentCatalog::ResetForTesting();
        BaseGameManager_bak::ResetForTesting();
        console.lines.clear();
        RegisterContent(c.missing, c.replaced);
        mgr = Make();
        // Waits for the end effect with `Loaded`, because `Ready` never turns true for a failed
        // load.
        ASSERT_TRUE(Until([&] { return Loaded(kEffects[2]) && Ready(kEffects[0]) && Ready(kEffects[1]); }));
        // A few more frames give a late callback the chance to make a pool before its absence is
        // checked.
        Frames(5);
        EXPECT_FALSE(mgr->effect_End_Init());
        EXPECT_FALSE(mgr->effect_End_Pool);
        EXPECT_EQ(mgr->GetEffect_End(), nullptr);
        EXPECT_TRUE(mgr->GetEffect_Start());
        EXPECT_TRUE(mgr->GetEffect_Looping());
        // Expected for the missing address only: there addressKnown is false, so the line must be
        // present. In the unreadable case it must be absent, while the failure line below appears
        // in both.
        EXPECT_EQ(HasLine("error: " + end + " is valid."), !c.addressKnown);
        EXPECT_TRUE(HasLine("error: Failed to load " + end));
        mgr->OnDestroy();
    }
}

TEST_F(GiftEffects, TheEndDestroysEveryCloneAndLoadsStillHeldNeverMakeAPool) {
    RegisterContent();
    held = {Testing::kEndAddress};
    mgr = Make();
    ASSERT_TRUE(Until([&] { return Ready(kEffects[0]) && Ready(kEffects[1]); }));
    auto start = mgr->GetEffect_Start();
    auto looping = mgr->GetEffect_Looping();
    mgr->FreeEffect_Looping(looping);
    // Root and handles are copied first, because Destroy clears the manager's own fields and the
    // checks below still need the objects.
    auto root = mgr->effectRoot;
    auto endLoad = mgr->load_Effect_End;
    auto startLoad = mgr->load_Effect_Start;

    EXPECT_TRUE(BaseGameManager_bak::Destroy<AudioRoomEffectMgr_bak>());
    EXPECT_FALSE(mgr->effectRoot);
    EXPECT_FALSE(mgr->load_Effect_Start);
    EXPECT_FALSE(mgr->load_Effect_Looping);
    EXPECT_FALSE(mgr->load_Effect_End);
    EXPECT_TRUE(startLoad->isRelease);
    // One frame is run so that a destruction put off to the end of the frame has also taken place.
    Frames(1);
    EXPECT_FALSE(Engine::IsAlive(root));
    EXPECT_FALSE(Engine::IsAlive(start));    // lent out, still destroyed with the root
    EXPECT_FALSE(Engine::IsAlive(looping));  // free
    EXPECT_TRUE(Engine::IsAlive(dynamicRoot));

    held.clear();
    // Releasing does not cancel the load: the handle kept above still completes once it is no
    // longer held, but the manager is not called back.
    ASSERT_TRUE(Until([&] { return endLoad->isComplete; }));
    EXPECT_FALSE(mgr->effect_End_Init());  // released first: no callback
    // Neither the finished loads nor the one completed after its release may stay tracked.
    EXPECT_EQ(Catalog::ContentCatalog::Instance().trackedCount(), 0u);
}

TEST_F(GiftEffects, WithoutDynamicRootEffectRootStaysAtTheSceneRoot) {
    RegisterContent();
    // Immediate, so that the object is already gone when `Make` looks for it in the same frame.
    Engine::DestroyImmediate(dynamicRoot);
    mgr = Make();
    ASSERT_TRUE(mgr->effectRoot);
    EXPECT_EQ(mgr->effectRoot->transform().parent(), nullptr);
    EXPECT_TRUE(HasLine(
        "warning: AudioRoomEffectMgr_bak: no DynamicRoot in the loaded scenes, Effect_Root stays at the scene root"));
    ASSERT_TRUE(Until([&] { return mgr->effect_Start_Init(); }));
    // A missing DynamicRoot changes only where Effect_Root sits; clones are still made beneath it.
    EXPECT_EQ(mgr->GetEffect_Start()->transform().parent(), mgr->effectRoot);
}

// The lookup sees active objects only, so a deactivated DynamicRoot has the same result as a
// destroyed one.
TEST_F(GiftEffects, AnInactiveDynamicRootIsNotFound) {
    RegisterContent();
    dynamicRoot->SetActive(false);
    mgr = Make();
    EXPECT_EQ(mgr->effectRoot->transform().parent(), nullptr);
}

}  // namespace
