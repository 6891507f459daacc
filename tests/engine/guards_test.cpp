// Lifecycle walks whose own steps change what the walk depends on: each step re-checks its
// guard right before it runs, so a component never hears a step its state no longer allows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/Recorder.h"

namespace Tamsel::Engine {
namespace {

using Testing::Journal;
using Testing::Recorder;
using ::testing::ElementsAre;

constexpr float kFrame = 1.0f / 30.0f;

bool Is(const char* step, const char* name) { return std::string(step) == name; }

TEST(Guards, AnEnableStepThatSwitchesItsObjectOffKeepsTheNextComponentAsleep) {
    Journal j;  // outlives the engine, which reports its final destroys
    Engine engine;
    auto go = GameObject::Create("o");
    go->SetActive(false);
    auto a = go->AddComponent<Recorder>(j, "a");
    go->AddComponent<Recorder>(j, "b");
    a->onStep = [&](const char* step) {
        if (Is(step, "OnEnable")) go->SetActive(false);
    };
    go->SetActive(true);
    EXPECT_THAT(j.lines, ElementsAre("a.Awake@0", "a.OnEnable@0", "a.OnDisable@0"))
        << "b's object is inactive by the time the walk reaches b";
    EXPECT_FALSE(go->activeSelf());

    a->onStep = nullptr;
    j.lines.clear();
    go->SetActive(true);
    EXPECT_THAT(j.lines, ElementsAre("a.OnEnable@0", "b.Awake@0", "b.OnEnable@0"));
}

TEST(Guards, AnEnableStepThatSwitchesItsParentOffKeepsTheChildrenAsleep) {
    Journal j;  // outlives the engine, which reports its final destroys
    Engine engine;
    auto parent = GameObject::Create("p");
    auto child = GameObject::Create("c");
    child->SetParent(parent);
    parent->SetActive(false);
    auto p = parent->AddComponent<Recorder>(j, "p");
    child->AddComponent<Recorder>(j, "c");
    p->onStep = [&](const char* step) {
        if (Is(step, "OnEnable")) parent->SetActive(false);
    };
    parent->SetActive(true);
    EXPECT_THAT(j.lines, ElementsAre("p.Awake@0", "p.OnEnable@0", "p.OnDisable@0"));
}

TEST(Guards, ADisableStepThatSwitchesItsObjectBackOnLeavesTheOtherComponentsEnabled) {
    Journal j;  // outlives the engine, which reports its final destroys
    Engine engine;
    auto go = GameObject::Create("o");
    go->AddComponent<Recorder>(j, "a");
    auto b = go->AddComponent<Recorder>(j, "b");
    j.lines.clear();
    // Components are disabled in reverse order: b first, and b switches the object back on.
    b->onStep = [&](const char* step) {
        if (Is(step, "OnDisable")) go->SetActive(true);
    };
    go->SetActive(false);
    EXPECT_THAT(j.lines, ElementsAre("b.OnDisable@0", "b.OnEnable@0"))
        << "a's object is active again by the time the walk reaches a";
    EXPECT_TRUE(go->activeInHierarchy());

    // a was never told it was disabled, so it keeps its frame steps and hears the next disable.
    b->onStep = nullptr;
    j.lines.clear();
    engine.Step(kFrame);
    go->SetActive(false);
    EXPECT_THAT(j.lines, ElementsAre("a.Start@1", "b.Start@1", "a.Update@1", "b.Update@1", "a.LateUpdate@1",
                                     "b.LateUpdate@1", "b.OnDisable@1", "a.OnDisable@1"));
}

TEST(Guards, ADisableStepThatReenablesItsComponentIsHeardAsAnEnable) {
    Journal j;  // outlives the engine, which reports its final destroys
    Engine engine;
    auto go = GameObject::Create("o");
    auto a = go->AddComponent<Recorder>(j, "a");
    a->onStep = [&](const char* step) {
        if (Is(step, "OnDisable")) a->set_enabled(true);
    };
    a->set_enabled(false);
    EXPECT_TRUE(a->isActiveAndEnabled());
    a->onStep = nullptr;
    a->set_enabled(false);
    EXPECT_THAT(j.lines, ElementsAre("a.Awake@0", "a.OnEnable@0", "a.OnDisable@0", "a.OnEnable@0", "a.OnDisable@0"));
}

TEST(Guards, ACreationStepThatDestroysASiblingComponentKeepsItFromWaking) {
    Journal j;  // outlives the engine, which reports its final destroys
    Engine engine;
    auto go = GameObject::Create("o");
    go->SetActive(false);
    auto a = go->AddComponent<Recorder>(j, "a");
    auto b = go->AddComponent<Recorder>(j, "b");
    a->onStep = [&](const char* step) {
        if (Is(step, "Awake")) DestroyImmediate(b);
    };
    go->SetActive(true);
    EXPECT_THAT(j.lines, ElementsAre("a.Awake@0", "a.OnEnable@0"))
        << "a component destroyed before it woke hears nothing at all";
    EXPECT_FALSE(IsAlive(b));
    EXPECT_EQ(go->GetComponents<Recorder>().size(), 1u);
}

TEST(Guards, ACreationStepThatDestroysASiblingObjectKeepsItsComponentsAsleep) {
    Journal j;  // outlives the engine, which reports its final destroys
    Engine engine;
    auto parent = GameObject::Create("p");
    auto first = GameObject::Create("first");
    auto second = GameObject::Create("second");
    first->SetParent(parent);
    second->SetParent(parent);
    parent->SetActive(false);
    auto a = first->AddComponent<Recorder>(j, "a");
    second->AddComponent<Recorder>(j, "b");
    a->onStep = [&](const char* step) {
        if (Is(step, "Awake")) DestroyImmediate(second);
    };
    parent->SetActive(true);
    EXPECT_THAT(j.lines, ElementsAre("a.Awake@0", "a.OnEnable@0"));
    EXPECT_EQ(parent->transform().childCount(), 1);
}

TEST(Guards, ADisableStepThatDestroysItsOwnComponentEndsItOnce) {
    Journal j;  // outlives the engine, which reports its final destroys
    Engine engine;
    auto go = GameObject::Create("o");
    auto a = go->AddComponent<Recorder>(j, "a");
    a->onStep = [&](const char* step) {
        if (Is(step, "OnDisable")) DestroyImmediate(a);
    };
    DestroyImmediate(a);
    EXPECT_THAT(j.lines, ElementsAre("a.Awake@0", "a.OnEnable@0", "a.OnDisable@0", "a.OnDestroy@0"));
    EXPECT_FALSE(IsAlive(a));
    EXPECT_TRUE(go->components().empty());
}

}  // namespace
}  // namespace Tamsel::Engine
