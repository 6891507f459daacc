// Component lifecycle order, activation, destroy and liveness.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/Recorder.h"

namespace Tamsel::Engine {
namespace {

using Testing::Journal;
using Testing::Recorder;
using ::testing::ElementsAre;

constexpr float kFrame = 1.0f / 30.0f;

TEST(Lifecycle, CreationStepsRunAtOnceAndStartWaitsForTheNextFrame) {
    Journal j;  // outlives the engine, which reports its final destroys
    Engine engine;
    auto go = GameObject::Create("a");
    go->AddComponent<Recorder>(j, "a");
    // Both steps run inside AddComponent, before any frame, hence the 0. The first Step raises the
    // count to 1 before Start runs.
    EXPECT_THAT(j.lines, ElementsAre("a.Awake@0", "a.OnEnable@0"));
    engine.Step(kFrame);
    engine.Step(kFrame);
    EXPECT_THAT(j.lines, ElementsAre("a.Awake@0", "a.OnEnable@0", "a.Start@1", "a.Update@1", "a.LateUpdate@1",
                                     "a.Update@2", "a.LateUpdate@2"));
}

TEST(Lifecycle, ComponentAddedInsideAFrameGetsItsFirstStepOnTheNextFrame) {
    Journal j;  // outlives the engine, which reports its final destroys
    Engine engine;
    auto go = GameObject::Create("a");
    auto a = go->AddComponent<Recorder>(j, "a");
    // The check for frame 1 keeps the callback from adding another "b" in each later frame. The
    // new component wakes inside a's Update but joins neither the rest of that walk nor the
    // LateUpdate of frame 1. Its Start comes in frame 2, ahead of a's Update.
    a->onStep = [&](const char* step) {
        if (std::string(step) == "Update" && Time::frameCount() == 1) go->AddComponent<Recorder>(j, "b");
    };
    engine.Step(kFrame);
    engine.Step(kFrame);
    EXPECT_THAT(j.lines, ElementsAre("a.Awake@0", "a.OnEnable@0", "a.Start@1", "a.Update@1", "b.Awake@1",
                                     "b.OnEnable@1", "a.LateUpdate@1", "b.Start@2", "a.Update@2", "b.Update@2",
                                     "a.LateUpdate@2", "b.LateUpdate@2"));
}

TEST(Lifecycle, InactiveObjectDefersAwakeUntilActivatedParentFirst) {
    Journal j;  // outlives the engine, which reports its final destroys
    Engine engine;
    auto parent = GameObject::Create("p");
    // The parent is switched off before the child is attached and before components are added, so
    // AddComponent wakes neither recorder. The child was never switched off itself: it is inactive
    // only through its parent.
    parent->SetActive(false);
    auto child = GameObject::Create("c");
    child->SetParent(parent);
    parent->AddComponent<Recorder>(j, "p");
    child->AddComponent<Recorder>(j, "c");
    EXPECT_TRUE(j.lines.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_THAT(j.lines, ElementsAre("p.Awake@0", "p.OnEnable@0", "c.Awake@0", "c.OnEnable@0"));
    j.lines.clear();
    // Disabling runs the opposite way from enabling, children before their parent, so a child's
    // OnDisable still finds its parent's components enabled.
    parent->SetActive(false);
    EXPECT_THAT(j.lines, ElementsAre("c.OnDisable@0", "p.OnDisable@0"));
    j.lines.clear();
    engine.Step(kFrame);
    EXPECT_TRUE(j.lines.empty()) << "inactive objects get no frame steps";
}

TEST(Lifecycle, DisabledComponentSkipsFrameStepsAndReenables) {
    Journal j;  // outlives the engine, which reports its final destroys
    Engine engine;
    auto go = GameObject::Create("a");
    auto a = go->AddComponent<Recorder>(j, "a");
    // Disabled before its first frame, the component has not had its Start yet. Start is kept for
    // the first frame in which the component is enabled, here frame 2, while Awake is not repeated
    // on enabling.
    a->set_enabled(false);
    engine.Step(kFrame);
    a->set_enabled(true);
    engine.Step(kFrame);
    EXPECT_THAT(j.lines, ElementsAre("a.Awake@0", "a.OnEnable@0", "a.OnDisable@0", "a.OnEnable@1", "a.Start@2",
                                     "a.Update@2", "a.LateUpdate@2"));
}

TEST(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameAndLeavesAHandleThatReadsAsGone) {
    Journal j;  // outlives the engine, which reports its final destroys
    Engine engine;
    auto go = GameObject::Create("a");
    auto a = go->AddComponent<Recorder>(j, "a");
    auto b = go->AddComponent<Recorder>(j, "b");
    // The request comes in a's Update, the first chance in the frame, to show how much still runs
    // afterwards. The comparison below skips the first four lines, which are Awake and OnEnable
    // for a and for b.
    a->onStep = [&](const char* step) {
        if (std::string(step) == "Update") Destroy(go);
    };
    engine.Step(kFrame);
    // Start runs for every component before the first Update; b still runs this frame;
    // the destroy happens at the end, components in reverse order.
    EXPECT_THAT(std::vector<std::string>(j.lines.begin() + 4, j.lines.end()),
                ElementsAre("a.Start@1", "b.Start@1", "a.Update@1", "b.Update@1", "a.LateUpdate@1", "b.LateUpdate@1",
                            "b.OnDisable@1", "b.OnDestroy@1", "a.OnDisable@1", "a.OnDestroy@1"));
    // The local pointers still hold the objects, so the memory remains and a null check would not
    // notice the destroy. IsAlive is what tells a destroyed object from a live one.
    EXPECT_FALSE(IsAlive(go));
    EXPECT_FALSE(IsAlive(a));
    EXPECT_EQ(engine.activeScene()->GetRootGameObjects().size(), 0u);
    j.lines.clear();
    engine.Step(kFrame);
    EXPECT_TRUE(j.lines.empty());
}

TEST(Lifecycle, DestroyImmediateInsideAWalkStopsFurtherCallsToTheDestroyedOnes) {
    Journal j;  // outlives the engine, which reports its final destroys
    Engine engine;
    auto first = GameObject::Create("first");
    auto second = GameObject::Create("second");
    auto a = first->AddComponent<Recorder>(j, "a");
    second->AddComponent<Recorder>(j, "b");
    // A first frame gets both Start steps out of the way, so the journal of frame 2 holds only
    // frame steps and the destroy.
    engine.Step(kFrame);
    j.lines.clear();
    // The callback destroys the second object while the Update walk stands between a and b. b gets
    // OnDisable and OnDestroy at once, inside a's Update, and after that neither its Update nor
    // its LateUpdate.
    a->onStep = [&](const char* step) {
        if (std::string(step) == "Update") DestroyImmediate(second);
    };
    engine.Step(kFrame);
    EXPECT_THAT(j.lines, ElementsAre("a.Update@2", "b.OnDisable@2", "b.OnDestroy@2", "a.LateUpdate@2"));
}

TEST(Lifecycle, DestroyingAParentDestroysChildrenFirst) {
    Journal j;  // outlives the engine, which reports its final destroys
    Engine engine;
    auto parent = GameObject::Create("p");
    auto c1 = GameObject::Create("c1");
    auto c2 = GameObject::Create("c2");
    c1->SetParent(parent);
    c2->SetParent(parent);
    parent->AddComponent<Recorder>(j, "p");
    c1->AddComponent<Recorder>(j, "c1");
    c2->AddComponent<Recorder>(j, "c2");
    j.lines.clear();
    // The order is the reverse of creation: c2, then c1, then the parent. Each component gets
    // OnDisable directly followed by OnDestroy before the next one is touched.
    DestroyImmediate(parent);
    EXPECT_THAT(j.lines, ElementsAre("c2.OnDisable@0", "c2.OnDestroy@0", "c1.OnDisable@0", "c1.OnDestroy@0",
                                     "p.OnDisable@0", "p.OnDestroy@0"));
    EXPECT_FALSE(IsAlive(c1));
    // The destroyed parent can still be read through the pointer held here, and its child list has
    // been emptied.
    EXPECT_EQ(parent->transform().childCount(), 0);
}

TEST(Lifecycle, DestroyingAComponentLeavesTheObject) {
    Journal j;  // outlives the engine, which reports its final destroys
    Engine engine;
    auto go = GameObject::Create("a");
    auto a = go->AddComponent<Recorder>(j, "a");
    // No frame is running here. The request waits all the same and is carried out at the end of
    // the next Step.
    Destroy(a);
    EXPECT_TRUE(IsAlive(a)) << "plain destroy waits for the end of the frame";
    engine.Step(kFrame);
    EXPECT_FALSE(IsAlive(a));
    EXPECT_TRUE(IsAlive(go));
    // The lookup no longer finds the destroyed component although the pointer in this test still
    // holds it.
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
}

TEST(Hierarchy, FindByPath) {
    Engine engine;
    auto root = GameObject::Create("root");
    auto arm = GameObject::Create("arm");
    auto hand = GameObject::Create("hand");
    arm->SetParent(root);
    hand->SetParent(arm);
    // The path starts below the object that is asked, so "root" is not part of it, and a slash
    // separates the levels. When a level has no match the result is null, even if the levels
    // before it were found.
    EXPECT_EQ(root->transform().Find("arm/hand"), hand);
    EXPECT_EQ(root->transform().Find("arm/foot"), nullptr);
}

}  // namespace
}  // namespace Tamsel::Engine
