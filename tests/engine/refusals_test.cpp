// Bad requests to the kernel are refused with one error line that says why, and change nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "tests/engine/Recorder.h"

namespace Tamsel::Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Adds no steps of its own. It exists because a coroutine needs a component to run on.
class Host : public Component {};

struct Refusals : ::testing::Test {
    Engine engine;
    std::vector<std::string> errors;
    void SetUp() override {
        // Only errors are kept, so a warning or plain line would not disturb the counts in the
        // tests.
        Console::SetSink([this](LogType type, const std::string& text) {
            if (type == LogType::Error) errors.push_back(text);
        });
    }
    // GoogleTest runs this even when an ASSERT has ended the test early. That matters because the
    // sink above writes into this fixture, which is gone after the test.
    void TearDown() override { Console::Reset(); }
};

TEST_F(Refusals, SetParentRefusesACycleAndKeepsTheHierarchy) {
    auto root = GameObject::Create("root");
    auto arm = GameObject::Create("arm");
    auto hand = GameObject::Create("hand");
    arm->SetParent(root);
    hand->SetParent(arm);
    // Two kinds of cycle: under its own grandchild, and under itself. For the first the expected
    // text is "root" cannot go under "hand".
    for (const auto& under : {hand, root}) {
        errors.clear();
        root->SetParent(under);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], HasSubstr("\"root\" cannot go under \"" + under->name() + "\""));
        EXPECT_EQ(root->transform().parent(), nullptr);
    }
    EXPECT_EQ(hand->scene(), engine.activeScene());
    // The root must still be listed, and listed once. A refusal that came after the object had
    // been taken out of its old place would leave the list empty.
    EXPECT_THAT(engine.activeScene()->GetRootGameObjects(), ElementsAre(root));
}

TEST_F(Refusals, SetParentRefusesADestroyedParentAndTheChildStaysReachable) {
    auto old = GameObject::Create("old");
    auto gone = GameObject::Create("gone");
    auto child = GameObject::Create("child");
    child->SetParent(old);
    // The pointer stays non-null after the destroy, so SetParent is handed a dead object and not a
    // missing one.
    DestroyImmediate(gone);
    child->SetParent(gone);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("\"gone\", the parent given to \"child\", has been destroyed"));
    EXPECT_EQ(child->transform().parent(), old);
    std::vector<std::string> walked;
    // The walk proves that the child is still reached through its old parent. Attached to the dead
    // object, it would have dropped out of the walk. "gone" is not visited either.
    engine.ForEachObject([&](GameObject& go) {
        walked.push_back(go.name());
        return true;
    });
    EXPECT_THAT(walked, ElementsAre("old", "child"));
}

TEST_F(Refusals, SetActiveSceneSaysWhyItRefuses) {
    // The scene loaded with Single becomes the active one and the additive loads leave it so,
    // which makes "base" the value that each refusal below has to preserve.
    auto base = engine.LoadScene("base", LoadSceneMode::Single, nullptr);
    auto extra = engine.LoadScene("extra", LoadSceneMode::Additive, nullptr);
    auto unloaded = engine.LoadScene("unloaded", LoadSceneMode::Additive, nullptr);
    ASSERT_TRUE(engine.UnloadScene(unloaded));
    // Built directly and never loaded through the engine, so a valid pointer alone is not enough
    // to be accepted.
    auto stranger = std::make_shared<Scene>("stranger", 99);
    struct Case {
        std::shared_ptr<Scene> scene;
        const char* reason;
    };
    const Case cases[] = {
        {nullptr, "no scene was given"},
        {engine.keptObjectsScene(), "the kept objects have no scene of their own"},
        {unloaded, "scene \"unloaded\" is not loaded in this engine"},
        {stranger, "scene \"stranger\" is not loaded in this engine"},
    };
    // Errors are cleared for each case, so exactly one line must come from each refusal, and the
    // reason labels the failing case in the output.
    for (const auto& c : cases) {
        errors.clear();
        EXPECT_FALSE(engine.SetActiveScene(c.scene)) << c.reason;
        ASSERT_EQ(errors.size(), 1u) << c.reason;
        EXPECT_THAT(errors[0], HasSubstr(c.reason));
        EXPECT_EQ(engine.activeScene(), base);
    }
    errors.clear();
    // The same call succeeds with a loaded scene, so the refusals above come from their arguments
    // and not from the state of the engine.
    EXPECT_TRUE(engine.SetActiveScene(extra));
    EXPECT_EQ(engine.activeScene(), extra);
    EXPECT_TRUE(errors.empty());
}

TEST_F(Refusals, DontDestroyOnLoadRefusesADestroyedObject) {
    auto gone = GameObject::Create("gone");
    DestroyImmediate(gone);
    // The argument is a reference to an object that is destroyed but still held by the local
    // pointer. The kept scene has to stay empty.
    DontDestroyOnLoad(*gone);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("\"gone\" has been destroyed"));
    EXPECT_TRUE(engine.keptObjectsScene()->GetRootGameObjects().empty());
    auto kept = GameObject::Create("kept");
    DontDestroyOnLoad(*kept);
    DontDestroyOnLoad(*kept);  // already kept: nothing to say
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(kept->scene(), engine.keptObjectsScene());
}

TEST_F(Refusals, StartCoroutineNamesTheConditionThatFails) {
    auto go = GameObject::Create("host");
    auto host = go->AddComponent<Host>();
    auto body = []() -> Routine { co_return; };
    // Each attempt breaks one condition only: first a disabled component on an active object, then
    // an enabled component on an inactive object. A refused start still returns a handle, one that
    // is not running.
    host->set_enabled(false);
    EXPECT_FALSE(host->StartCoroutine(body()).running());
    host->set_enabled(true);
    go->SetActive(false);
    EXPECT_FALSE(host->StartCoroutine(body()).running());
    EXPECT_THAT(errors, ElementsAre(HasSubstr("the component on object \"host\" is disabled"),
                                    HasSubstr("object \"host\" is inactive")));
}

TEST(Engines, NestLastInFirstOut) {
    auto outer = std::make_unique<Engine>();
    {
        // Creating an engine makes it the current one, and the end of this block gives that place
        // back to the outer engine. Once the outer one is gone too, there is no current engine at
        // all.
        Engine inner;
        EXPECT_EQ(&Engine::Current(), &inner);
    }
    EXPECT_EQ(&Engine::Current(), outer.get());
    outer.reset();
    EXPECT_FALSE(Engine::HasCurrent());
}

TEST(EnginesDeathTest, EndingAnEngineBeforeANewerOneStopsTheProcess) {
    // In this style the test program is started again for the child process and not just forked,
    // which is dependable even if other threads exist. The statement below runs in that child, so
    // the abort does not end the test run.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            auto outer = std::make_unique<Engine>();
            auto inner = std::make_unique<Engine>();
            outer.reset();
        },
        "an engine was destroyed while a newer one still runs");
}

}  // namespace
}  // namespace Tamsel::Engine
