// Registration, removal and broadcast order of the event centre.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/events/EventCenter.h"
#include "platform/engine/Engine.h"
#include "tests/events/ConsoleCapture.h"

namespace Tamsel::Common {
namespace {

using Tamsel::Engine::LogType;
using ::testing::ElementsAre;

// Listeners that write what was called into a shared journal.
struct Recorder {
    // The journal is held by reference so that several recorders write into one list; the name
    // prefix then shows both who was called and in what order.
    explicit Recorder(std::vector<std::string>& journal, std::string name = "r") : journal(journal), name(std::move(name)) {}
    void OnA() { journal.push_back(name + ".A"); }
    void OnB() { journal.push_back(name + ".B"); }
    void OnInt(int value) { journal.push_back(name + ".Int " + std::to_string(value)); }
    void OnText(std::string value) { journal.push_back(name + ".Text " + value); }

    // Builds a new Action on each call. Tests remove or repeat a registration by calling this
    // again, which works only because the dispatcher compares target and method, not the Action
    // instance.
    Action A() { return Action(this, &Recorder::OnA, "OnA"); }
    Action B() { return Action(this, &Recorder::OnB, "OnB"); }
    Delegate<int> Int() { return Delegate<int>(this, &Recorder::OnInt, "OnInt"); }

    std::vector<std::string>& journal;
    std::string name;
};

// A plain function has no object to reach the journal through, so SetUp points this at the current
// fixture's journal before a test body runs.
std::vector<std::string>* g_journal = nullptr;
void StaticListener() { g_journal->push_back("static"); }

class EventCenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The dispatchers are reached through static calls and outlive a fixture, so listeners
        // left by one test would otherwise be called in the next.
        EventCenter::ResetForTesting();
        g_journal = &journal;
    }
    void TearDown() override { EventCenter::ResetForTesting(); }

    Tamsel::Engine::Engine engine;
    Tamsel::Testing::ConsoleCapture console;
    std::vector<std::string> journal;
};

TEST_F(EventCenterTest, BroadcastWithoutListenersDoesNothing) {
    EventCenter::Broadcast(42);
    // An id without listeners has no type to compare with, so the arguments cause no mismatch
    // error either.
    EventCenter::Broadcast(42, 1, true);
    EXPECT_TRUE(console.lines.empty());
}

TEST_F(EventCenterTest, RegisteringAgainMovesToTheEndAndLogsTheDuplicateOnce) {
    Recorder r(journal);
    EventCenter::AddListener(7, r.A());
    EventCenter::AddListener(7, r.B());
    // The list goes from A, B to B, A: the repeated registration is logged as an error, but still
    // moves the existing entry to the end instead of adding a second one.
    EventCenter::AddListener(7, r.A());
    EventCenter::Broadcast(7);

    EXPECT_THAT(journal, ElementsAre("r.B", "r.A"));
    EXPECT_EQ(console.Count(LogType::Error, "EventDispatcher:重复注册函数 ------------ 7->OnA"), 1);
    EXPECT_EQ(console.CountOf(LogType::Error), 1);
    // The failed registration adds no second record.
    const auto* records = EventCenter::OnDispatcher().RecordsOf(GetHashCode(r));
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->size(), 2u);
}

TEST_F(EventCenterTest, RegistrationLinesNameTheTargetOrTheStaticFunction) {
    Recorder r(journal);
    EventCenter::AddListener(3, r.A());
    EventCenter::AddListener(3, Action(&StaticListener, "Host::StaticListener"));
    const std::string hash = std::to_string(GetHashCode(r));
    EXPECT_EQ(console.Count(LogType::Log, "EventDispatcher:注册成功 ------------ 3->OnA:Tamsel::Common::(anonymous "
                                          "namespace)::Recorder:" + hash),
              1);
    // Without a target there is no object type or hash to print. Both places show Host, the part
    // of the label before the double colon.
    EXPECT_EQ(console.Count(LogType::Log, "EventDispatcher:静态函数注册成功 ------------ 3->Host::StaticListener:Host:Host"), 1);
}

TEST_F(EventCenterTest, AListenerOfAnotherTypeIsRefused) {
    Recorder r(journal);
    EventCenter::AddListener(5, r.Int());
    // The first registration fixed id 5 to one int. The refusal names that type first and the type
    // of the refused listener second, followed by its label.
    EventCenter::AddListener(5, Delegate<std::string>(&r, &Recorder::OnText, "OnText"));
    EXPECT_EQ(console.Count(LogType::Error,
                            "EventDispatcher: 委托类型不匹配:事件5所对应的委托是Action<Int32>，目标的委托类型为Action<String>:OnText"),
              1);
    // Removing with the wrong type is refused the same way and changes nothing.
    EventCenter::RemoveListener(5, Delegate<std::string>(&r, &Recorder::OnText, "OnText"));
    // One error from the refused registration and one from the refused removal; the int listener
    // is still in place for the broadcast below.
    EXPECT_EQ(console.CountOf(LogType::Error), 2);

    EventCenter::Broadcast(5, 9);
    EXPECT_THAT(journal, ElementsAre("r.Int 9"));
}

TEST_F(EventCenterTest, ABroadcastOfTheWrongTypesCallsNobodyAndLogsOnEachDispatcherWithListeners) {
    Recorder r(journal);
    EventCenter::AddPreListener(5, r.Int());
    EventCenter::AddListener(5, r.Int());
    console.lines.clear();

    // Both dispatchers hold an int listener and each checks the call for itself, so a mismatch in
    // the pre step does not stop the normal step from logging too. Two broadcasts give four
    // errors, two of each text.
    EventCenter::Broadcast(5, 1.5f);
    EventCenter::Broadcast(5);
    EXPECT_TRUE(journal.empty());
    const std::string floatLine =
        "EventDispatcher: Dispatch:5事件失败------------ 委托类型不一致，注册类型为Action<Int32>，调用类型为Action<Single>";
    EXPECT_EQ(console.Count(LogType::Error, floatLine), 2);
    EXPECT_EQ(console.Count(LogType::Error,
                            "EventDispatcher: Dispatch:5事件失败------------ 委托类型不一致，注册类型为Action<Int32>，调用类型为Action"),
              2);
}

TEST_F(EventCenterTest, PreListenersRunFirstWhateverTheOrderOfRegistration) {
    Recorder normal(journal, "normal"), pre(journal, "pre");
    EventCenter::AddListener(1, normal.A());
    EventCenter::AddPreListener(1, pre.A());
    EventCenter::Broadcast(1);
    EXPECT_THAT(journal, ElementsAre("pre.A", "normal.A"));
}

TEST_F(EventCenterTest, AThrowingPreListenerEndsTheBroadcastAndReachesTheCaller) {
    Recorder normal(journal, "normal");
    EventCenter::AddPreListener(1, Action([] { throw std::runtime_error("pre failed"); }));
    // Registered after the throwing listener, so an empty journal shows that the exception skips
    // the rest of the pre list as well as the whole normal step.
    EventCenter::AddPreListener(1, Action(&StaticListener, "StaticListener"));
    EventCenter::AddListener(1, normal.A());
    EXPECT_THROW(EventCenter::Broadcast(1), std::runtime_error);
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventCenterTest, ABroadcastCallsTheListsAsTheyWereWhenEachStepBegan) {
    Recorder first(journal, "first"), late(journal, "late"), removed(journal, "removed"), normal(journal, "normal");
    EventCenter::AddPreListener(1, Action(
                                       [&] {
                                           journal.push_back("first");
                                           EventCenter::AddPreListener(1, late.A());
                                           EventCenter::RemovePreListener(1, removed.A());
                                           EventCenter::AddListener(1, normal.A());
                                       },
                                       &first, "First"));
    EventCenter::AddPreListener(1, removed.A());

    // The pre step starts with First and removed.A and walks exactly those two, although the list
    // has become First, late.A by the time it ends. The normal step reads its list only afterwards
    // and so finds normal.A.
    EventCenter::Broadcast(1);
    // Added to the running pre step: not called; removed from it: still called; added to the
    // normal dispatcher before its step: called.
    EXPECT_THAT(journal, ElementsAre("first", "removed.A", "normal.A"));

    journal.clear();
    // First runs again and repeats its registrations. late.A and normal.A are duplicates now, so
    // each is only moved within its list and called once; removed.A is already gone.
    EventCenter::Broadcast(1);
    EXPECT_THAT(journal, ElementsAre("first", "late.A", "normal.A"));
}

TEST_F(EventCenterTest, RemovingOneRegistrationKeepsTheOthersUntilTheObjectRemovesAll) {
    Recorder r(journal), other(journal, "other");
    const int hash = GetHashCode(r);
    EventCenter::AddListener(1, r.A());
    EventCenter::AddListener(2, r.A());
    EventCenter::AddPreListener(2, r.B());
    EventCenter::AddListener(2, Action(&StaticListener, "StaticListener"));
    EventCenter::AddListener(1, other.A());

    // Touches the normal dispatcher only. Of r's two records there, the one for id 1 remains, and
    // r.B for the same id 2 stays in the pre dispatcher, which keeps its own records.
    EventCenter::RemoveListener(2, r.A());
    const auto* records = EventCenter::OnDispatcher().RecordsOf(hash);
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(records->size(), 1u);
    EXPECT_EQ((*records)[0].bindEventId, 1);

    // One call clears the hash from both dispatchers, which is why no separate removal of the pre
    // listener is needed.
    EventCenter::RemoveAllListeners(hash);
    EXPECT_EQ(EventCenter::OnDispatcher().RecordsOf(hash), nullptr);
    EXPECT_EQ(EventCenter::PreOnDispatcher().RecordsOf(hash), nullptr);
    EventCenter::Broadcast(1);
    EventCenter::Broadcast(2);
    // Another object of the same class and the function without a target stay.
    EXPECT_THAT(journal, ElementsAre("other.A", "static"));

    console.lines.clear();
    // A hash without records is no failure, unlike the removal of a single unknown listener, which
    // does write a line.
    EventCenter::RemoveAllListeners(hash);
    EXPECT_TRUE(console.lines.empty());
}

TEST_F(EventCenterTest, RemovingTheLastListenerDropsTheIdSoAnotherTypeCanFollow) {
    Recorder r(journal);
    EventCenter::AddListener(8, r.A());
    // Id 8 exists but r.B was never added to it. The failed removal is written at Log level, not
    // as an error, and leaves r.A registered for the removal below.
    EventCenter::RemoveListener(8, r.B());
    EXPECT_EQ(console.Count(LogType::Log, "EventDispatcher:移除失败，未注册此监听函数！------------ 8->OnB"), 1);

    EventCenter::RemoveListener(8, r.A());
    EXPECT_EQ(console.Count(LogType::Log, "EventDispatcher:移除成功 ------------ 8->OnA"), 1);
    EXPECT_EQ(console.Count(LogType::Log, "事件8完全移除！"), 1);
    // The id keeps its listener type only while it has listeners. Once the entry is gone, the int
    // listener is accepted where a moment ago it would have been refused.
    EXPECT_EQ(EventCenter::OnDispatcher().Find(8), nullptr);

    EventCenter::AddListener(8, r.Int());
    EventCenter::Broadcast(8, 4);
    EXPECT_THAT(journal, ElementsAre("r.Int 4"));
}

TEST_F(EventCenterTest, NullListenersAreIgnoredSilently) {
    EventCenter::AddListener(1, Action());
    EventCenter::RemoveListener(1, Action());
    // The wrapper can be empty as well as the Action, and both are dropped before an entry for the
    // id is made.
    EventCenter::AddListener(1, EventListener());
    EXPECT_TRUE(console.lines.empty());
    EXPECT_EQ(EventCenter::OnDispatcher().Find(1), nullptr);
}

TEST_F(EventCenterTest, AListenerOfFourParametersIsRefusedAtRegistration) {
    // EventListener can wrap a delegate of four parameters, so the limit is not met at compile
    // time but checked when the listener is added.
    const EventListener four(Delegate<int, int, int, int>([](int, int, int, int) {}, nullptr, "Four"));
    EventCenter::AddListener(6, four);
    EXPECT_EQ(EventCenter::OnDispatcher().Find(6), nullptr);
    EXPECT_EQ(console.CountOf(LogType::Error), 1);
    // Reads the first line of all levels, so nothing may be logged in this test before the
    // refusal.
    EXPECT_THAT(console.lines[0].second, ::testing::HasSubstr("Action<Int32,Int32,Int32,Int32>"));
}

TEST_F(EventCenterTest, TwoObjectsNeverShareARecordList) {
    // Plain objects of one class without a hash code of their own.
    Recorder a(journal, "a"), b(journal, "b");
    // Removal by object works through the hash, so equal values here would make the removal for a
    // below take b's listener with it.
    EXPECT_NE(GetHashCode(a), GetHashCode(b));
    EventCenter::AddListener(1, a.A());
    EventCenter::AddListener(1, b.A());
    EventCenter::RemoveAllListeners(GetHashCode(a));
    EventCenter::Broadcast(1);
    EXPECT_THAT(journal, ElementsAre("b.A"));
}

// An object whose listening class is not its first base: a pointer to that base is not a
// pointer to the object's start.
struct Layout {
    virtual ~Layout() = default;
    double padding[2] = {};
};
// The virtual destructor makes the class polymorphic, so the complete object can be found from a
// pointer to this base. Recorder alone has no virtual function.
struct Listening : Recorder {
    using Recorder::Recorder;
    virtual ~Listening() = default;
};
// Layout comes first and has data of its own, which places the Listening part at a later address
// than the object's start.
struct Seated : Layout, Listening {
    using Listening::Listening;
};

TEST_F(EventCenterTest, AnObjectIsOneTargetThroughWhicheverOfItsClassesItIsGiven) {
    Seated seated(journal, "s");
    Listening* asBase = &seated;
    // Guards the premise: if both pointers had the same address, the equal hashes below would
    // prove nothing.
    ASSERT_NE(static_cast<const void*>(asBase), static_cast<const void*>(&seated));
    EXPECT_EQ(GetHashCode(seated), GetHashCode(*asBase));

    EventCenter::AddListener(1, Action(asBase, &Recorder::OnA, "OnA"));
    // The same object and method through the derived pointer. It has to count as a duplicate of
    // the line above, so the broadcast reaches the object once.
    EventCenter::AddListener(1, Action(&seated, &Recorder::OnA, "OnA"));
    // A lambda does not reveal which object it works on, so the target is passed beside it. The
    // target gives the registration its hash, and the log line names the complete type Seated
    // although a base pointer was given.
    EventCenter::AddListener(2, Action([&seated] { seated.OnB(); }, asBase, "OnB"));
    EXPECT_EQ(console.Count(LogType::Error, "EventDispatcher:重复注册函数 ------------ 1->OnA"), 1);
    EventCenter::Broadcast(1);
    EXPECT_THAT(journal, ElementsAre("s.A"));

    const std::string registered = "EventDispatcher:注册成功 ------------ 2->OnB:Tamsel::Common::(anonymous "
                                   "namespace)::Seated:" + std::to_string(GetHashCode(seated));
    EXPECT_EQ(console.Count(LogType::Log, registered), 1);

    // Takes out the listeners of both ids, including the lambda, since all of them were filed
    // under one hash.
    EventCenter::RemoveAllListeners(GetHashCode(seated));
    journal.clear();
    EventCenter::Broadcast(1);
    EventCenter::Broadcast(2);
    EXPECT_TRUE(journal.empty());
}

// A class that reports a hash code of its own: objects reporting the same one share a record list.
struct SameHash : Recorder {
    using Recorder::Recorder;
    // The free GetHashCode uses this member where a class has one, so both objects below are filed
    // under 77.
    int GetHashCode() const { return 77; }
};

TEST_F(EventCenterTest, AClassOwnHashCodeKeysItsRecords) {
    SameHash a(journal, "a"), b(journal, "b");
    EventCenter::AddListener(1, Action(&a, &SameHash::OnA, "OnA"));
    EventCenter::AddListener(1, Action(&b, &SameHash::OnA, "OnA"));
    // Two different targets vanish with one call. Objects that share a hash cannot be removed
    // separately this way, only listener by listener.
    EventCenter::RemoveAllListeners(77);
    EventCenter::Broadcast(1);
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventCenterTest, AnEngineObjectReportsItsInstanceId) {
    auto object = Tamsel::Engine::GameObject::Create("Listener");
    // The instance id can therefore serve as the key when all listeners of an engine object are to
    // be removed.
    EXPECT_EQ(GetHashCode(*object), object->GetInstanceID());
}

}  // namespace
}  // namespace Tamsel::Common
