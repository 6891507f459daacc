// Plain and component singletons, and the per-frame callback list.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/singleton/CoroutineHelper.h"
#include "core/singleton/Singleton.h"

namespace Tamsel::Common {
namespace {

using Tamsel::Engine::GameObject;
using Tamsel::Engine::IsAlive;
// Checks how the two kinds of singleton are made, found and lost, and how CoroutineHelper runs its
// callbacks once per engine step. A plain singleton lives in static storage beyond a single test,
// whereas a component singleton sits on a GameObject in the kept scene, so those tests first
// create an Engine of their own. Manager counts the work done after its base class has accepted
// it, which shows whether a duplicate stopped early. The time passed to Step plays no part in the
// results; only the number of steps does.
constexpr float kFrame = 1.0f / 30.0f;

class Plain : public Singleton<Plain> {
    friend class Singleton<Plain>;
    Plain() { existedDuringConstruction = Exist(); }

public:
    // Starts as true so that the false expected by the test can only come from Exist() in the
    // constructor.
    bool existedDuringConstruction = true;
};

TEST(SingletonTest, MadeOnFirstUseOnceAndNotVisibleWhileBeingMade) {
    // The instance is static, so one left from an earlier run in the same process would make the
    // first check fail.
    Plain::DestroyInstanceForTesting();
    EXPECT_FALSE(Plain::Exist());
    Plain& first = Plain::Instance();
    EXPECT_TRUE(Plain::Exist());
    EXPECT_FALSE(first.existedDuringConstruction);
    EXPECT_EQ(&first, &Plain::Instance());
}

// A manager whose destructor would fail the process, as one that touches statics already gone.
class Lasting : public Singleton<Lasting> {
    friend class Singleton<Lasting>;
    Lasting() = default;

public:
    ~Lasting() { std::abort(); }
};

TEST(SingletonTest, TheInstanceIsNotDestroyedWhenTheProcessExits) {
    // The block runs in a child process. std::exit destroys static objects, so if the instance
    // were among them, the abort would end the child by a signal instead of with code 0.
    EXPECT_EXIT(
        {
            Lasting::Instance();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

class Manager : public MonoSingleton<Manager> {
public:
    int ownSteps = 0;

protected:
    void Awake() override {
        // Must come first: the base decides here whether this component becomes the registered
        // instance, and destroys the object of a duplicate. The check on the next line depends on
        // that result.
        MonoSingleton::Awake();
        if (!IsRegisteredInstance()) return;  // a duplicate does nothing else
        ++ownSteps;
    }
};
class SpecialManager : public Manager {};

TEST(MonoSingletonTest, MakesOneObjectNamedAfterTheClassKeptAcrossLoads) {
    Tamsel::Engine::Engine engine;
    EXPECT_FALSE(Manager::Exist());
    auto m = Manager::Instance();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->objectName(), "Manager");
    EXPECT_EQ(m->ownSteps, 1);
    EXPECT_EQ(Manager::Instance(), m);
    EXPECT_EQ(engine.keptObjectsScene()->GetRootGameObjects().size(), 1u);
    engine.LoadScene("next", Tamsel::Engine::LoadSceneMode::Single, nullptr);
    EXPECT_TRUE(Manager::Exist());
}

TEST(MonoSingletonTest, FindsAnInstanceAlreadyInTheSceneIncludingDerivedOnes) {
    Tamsel::Engine::Engine engine;
    auto object = GameObject::Create("placed");
    auto placed = object->AddComponent<SpecialManager>();
    // Asking for the base type returns the derived component that is already there, and no second
    // object is made.
    EXPECT_EQ(Manager::Instance(), placed);
    EXPECT_EQ(engine.activeScene()->GetRootGameObjects().size(), 0u) << "kept, so moved out of the scene";
}

TEST(MonoSingletonTest, ADuplicateDestroysItsOwnObjectAtOnce) {
    Tamsel::Engine::Engine engine;
    auto first = Manager::Instance();
    auto other = GameObject::Create("other");
    auto extra = GameObject::Create("extra");
    extra->SetParent(other);
    // Awake runs inside AddComponent, so the object and its child are already destroyed when the
    // call returns. The handle can still be read and shows that the work after the check was
    // skipped.
    auto duplicate = other->AddComponent<Manager>();
    EXPECT_FALSE(IsAlive(other));
    EXPECT_FALSE(IsAlive(extra)) << "with everything on it";
    EXPECT_EQ(duplicate->ownSteps, 0);
    EXPECT_EQ(Manager::Instance(), first);
    EXPECT_EQ(first->ownSteps, 1);
}

TEST(MonoSingletonTest, AfterItsObjectIsDestroyedTheNextAccessMakesANewOne) {
    Tamsel::Engine::Engine engine;
    auto first = Manager::Instance();
    Tamsel::Engine::DestroyImmediate(first->gameObject());
    // Exist follows the life of the component, so destroying its object is enough to let the next
    // access make another.
    EXPECT_FALSE(Manager::Exist());
    auto second = Manager::Instance();
    EXPECT_NE(second, first);
    EXPECT_TRUE(Manager::Exist());
}

struct Listener {
    int calls = 0;
    void Tick() { ++calls; }
};

TEST(CoroutineHelperTest, RunsItsListEveryFrameWithDuplicatesAndRemovesTheLastOccurrence) {
    Tamsel::Engine::Engine engine;
    auto helper = CoroutineHelper::Instance();
    Listener a;
    helper->AddOnUpdate(Action(&a, &Listener::Tick));
    helper->AddOnUpdate(Action(&a, &Listener::Tick));
    engine.Step(kFrame);
    EXPECT_EQ(a.calls, 2);
    // An equal Action built anew is enough to match. It takes out one of the two entries, so the
    // next frame adds one call: 2 + 1 = 3.
    helper->RemoveOnUpdate(Action(&a, &Listener::Tick));
    engine.Step(kFrame);
    EXPECT_EQ(a.calls, 3);
    Listener absent;
    // Nothing matches this target, so the list keeps its one entry and no error is raised.
    helper->RemoveOnUpdate(Action(&absent, &Listener::Tick));
    EXPECT_EQ(helper->onUpdateCount(), 1u);
}

TEST(CoroutineHelperTest, ChangesDuringTheStepApplyFromTheNextFrame) {
    Tamsel::Engine::Engine engine;
    auto helper = CoroutineHelper::Instance();
    std::vector<std::string> calls;
    Listener later;
    struct SelfRemover {
        CoroutineHelper* helper;
        std::vector<std::string>* calls;
        void Tick() {
            calls->push_back("self");
            // Removes the entry that is being called at this moment, which the running step has to
            // withstand.
            helper->RemoveOnUpdate(Action(this, &SelfRemover::Tick));
        }
    } self{helper.get(), &calls};
    struct Adder {
        CoroutineHelper* helper;
        Listener* later;
        std::vector<std::string>* calls;
        void Tick() {
            calls->push_back("adder");
            helper->RemoveOnUpdate(Action(this, &Adder::Tick));
            helper->AddOnUpdate(Action(later, &Listener::Tick));
        }
    } adder{helper.get(), &later, &calls};
    helper->AddOnUpdate(Action(&adder, &Adder::Tick));
    helper->AddOnUpdate(Action(&self, &SelfRemover::Tick));
    // The step walks the list as it was at its start: adder, then self, although adder has already
    // removed itself and added later. The two following frames find only later in the list, which
    // gives its two calls.
    engine.Step(kFrame);
    EXPECT_EQ(later.calls, 0) << "added during the step: first called next frame";
    engine.Step(kFrame);
    engine.Step(kFrame);
    EXPECT_THAT(calls, ::testing::ElementsAre("adder", "self"));
    EXPECT_EQ(later.calls, 2);
}

TEST(CoroutineHelperTest, AFailingCallbackEndsThatFramesStepOnly) {
    Tamsel::Engine::Engine engine;
    // The failure below is logged by the engine; this sink swallows the line and has to be reset
    // at the end, because it is static.
    Tamsel::Engine::Console::SetSink([](Tamsel::Engine::LogType, const std::string&) {});
    auto helper = CoroutineHelper::Instance();
    int after = 0;
    bool fail = true;
    helper->AddOnUpdate(Action([&] {
        if (fail) throw std::runtime_error("x");
    }));
    helper->AddOnUpdate(Action([&] { ++after; }, &after));
    // The exception ends the walk through the list, so the second callback is not reached. The
    // failing one stays registered: with fail turned off, the next frame passes through it and
    // raises after to 1.
    engine.Step(kFrame);
    EXPECT_EQ(after, 0);
    fail = false;
    engine.Step(kFrame);
    EXPECT_EQ(after, 1);
    Tamsel::Engine::Console::Reset();
}

}  // namespace
}  // namespace Tamsel::Common
