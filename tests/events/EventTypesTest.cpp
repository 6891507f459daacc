// Which broadcasts a listener's type accepts: exact value types, class types by base, the
// general object type, and what a listener of a base type receives.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/EventCenter.h"
#include "core/events/EventMsgObject.h"
#include "platform/engine/Engine.h"
#include "tests/events/ConsoleCapture.h"

namespace Tamsel::Common {
namespace {

using Tamsel::Engine::LogType;

// Checks type matching in two stages: first on ListenerType values alone, through names, IsExactly
// and Accepts, then with real broadcasts through EventCenter that show what a listener receives.
// The small types here stand for the cases that matter: an enumeration with int underneath, a base
// class, a class that declares that base through EventBases, and one that is related to neither.
// The payload fixture resets the static event centre around each test and captures the console,
// where refused calls show up as errors.
enum class Seat : int { Empty = 0, Taken = 1 };

struct HttpTars {
    virtual ~HttpTars() = default;
    int code = 0;
};
struct Padding {
    virtual ~Padding() = default;
    double unused[3] = {};
};
// A second base first in the layout, so viewing it as HttpTars moves the pointer.
struct RoomReply : Padding, HttpTars {
    using EventBases = std::tuple<HttpTars>;
    std::string room = "r1";
};
struct Unrelated {};

TEST(EventTypes, NamesAndExactTypes) {
    EXPECT_EQ(ListenerTypeOf<>().name(), "Action");
    EXPECT_EQ((ListenerTypeOf<bool, std::int64_t>().name()), "Action<Boolean,Int64>");
    // A shared_ptr is named after the class it points to, and an enumeration keeps its own name
    // although its underlying type is int.
    EXPECT_EQ((ListenerTypeOf<ObjectRef, std::shared_ptr<HttpTars>, Seat>().name()), "Action<Object,HttpTars,Seat>");
    // Passing by const reference is the same listener type.
    EXPECT_TRUE((ListenerTypeOf<const std::string&>().IsExactly(ListenerTypeOf<std::string>())));
    EXPECT_FALSE((ListenerTypeOf<Seat>().IsExactly(ListenerTypeOf<int>())));
}

// The direction matters: listener is the registered type and call is what a broadcast passes. A
// listener for HttpTars accepts a RoomReply, but not the other way round.
struct AcceptCase {
    const char* what;
    const ListenerType& listener;
    const ListenerType& call;
    bool accepted;
};

TEST(EventTypes, WhichCallsAListenerTypeAccepts) {
    using Http = std::shared_ptr<HttpTars>;
    using Reply = std::shared_ptr<RoomReply>;
    // The parameter count must agree, then each position is judged alone. Action<Object,Single>
    // accepts a RoomReply with a float, since the class fits the object type and the float matches
    // exactly; with an int in second place the whole call fails.
    const AcceptCase cases[] = {
        {"same value type", ListenerTypeOf<int>(), ListenerTypeOf<int>(), true},
        {"an enumeration is not an int", ListenerTypeOf<int>(), ListenerTypeOf<Seat>(), false},
        {"an int is not an enumeration", ListenerTypeOf<Seat>(), ListenerTypeOf<int>(), false},
        {"no widening of numbers", ListenerTypeOf<std::int64_t>(), ListenerTypeOf<int>(), false},
        {"base class parameter", ListenerTypeOf<Http>(), ListenerTypeOf<Reply>(), true},
        {"derived class parameter", ListenerTypeOf<Reply>(), ListenerTypeOf<Http>(), false},
        {"object takes any class", ListenerTypeOf<ObjectRef>(), ListenerTypeOf<Reply>(), true},
        {"object takes a text", ListenerTypeOf<ObjectRef>(), ListenerTypeOf<std::string>(), true},
        {"object does not take a number", ListenerTypeOf<ObjectRef>(), ListenerTypeOf<int>(), false},
        {"unrelated class", ListenerTypeOf<Http>(), ListenerTypeOf<std::shared_ptr<Unrelated>>(), false},
        {"count must match", (ListenerTypeOf<int, int>()), ListenerTypeOf<int>(), false},
        {"each parameter checked", (ListenerTypeOf<ObjectRef, float>()), (ListenerTypeOf<Reply, float>()), true},
        {"each parameter checked, one fails", (ListenerTypeOf<ObjectRef, float>()), (ListenerTypeOf<Reply, int>()),
         false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.listener.Accepts(c.call), c.accepted) << c.what;
}

class EventPayloadTest : public ::testing::Test {
protected:
    void SetUp() override { EventCenter::ResetForTesting(); }
    void TearDown() override { EventCenter::ResetForTesting(); }
    Tamsel::Engine::Engine engine;
    Tamsel::Testing::ConsoleCapture console;
};

TEST_F(EventPayloadTest, ABaseTypeListenerGetsTheSameObjectViewedAsItsBase) {
    auto reply = std::make_shared<RoomReply>();
    reply->code = 12;
    std::shared_ptr<HttpTars> got;
    EventCenter::AddListener(9, Delegate<std::shared_ptr<HttpTars>>([&](std::shared_ptr<HttpTars> http) { got = http; }));
    EventCenter::Broadcast(9, reply);
    ASSERT_NE(got, nullptr);
    // The HttpTars part does not lie at the start of a RoomReply, so the pointer has to be
    // converted, not merely reinterpreted. Otherwise code would be read from the bytes of Padding.
    EXPECT_EQ(got.get(), static_cast<HttpTars*>(reply.get()));
    EXPECT_EQ(got->code, 12);
    // Equal counts show that both pointers share one ownership record. A second, independent owner
    // would delete the same object again.
    EXPECT_EQ(got.use_count(), reply.use_count());
}

TEST_F(EventPayloadTest, AnObjectListenerGetsAnyClassPayloadAndItsType) {
    std::vector<ObjectRef> got;
    EventCenter::AddListener(9, Delegate<ObjectRef>([&](ObjectRef object) { got.push_back(object); }));

    auto reply = std::make_shared<RoomReply>();
    auto message = std::make_shared<EventMsgObject<int, std::string>>();
    message->t = 4;
    EventCenter::Broadcast(9, reply);
    EventCenter::Broadcast(9, message);
    EventCenter::Broadcast(9, std::string("hello"));
    EventCenter::Broadcast(9, ObjectRef(reply));
    EventCenter::Broadcast(9, 3);  // a number is not an object
    // Five broadcasts, four deliveries: the reply, the message, the text and the reply already
    // wrapped. The number is refused and accounts for the single error checked at the end.
    ASSERT_EQ(got.size(), 4u);

    EXPECT_EQ(got[0].As<RoomReply>(), reply);
    // As converts along the declared bases and adjusts the pointer on the way; for a class that is
    // not among them it gives null instead of failing.
    EXPECT_EQ(got[0].As<HttpTars>().get(), static_cast<HttpTars*>(reply.get()));
    EXPECT_EQ(got[0].As<Unrelated>(), nullptr);
    // The form without parameters acts as a common base, so a listener can handle a message before
    // it knows the payload types.
    EXPECT_EQ(got[1].As<EventMsgObject<>>().get(), message.get());
    EXPECT_EQ((got[1].As<EventMsgObject<int, std::string>>()->t), 4);
    EXPECT_EQ(*got[2].As<std::string>(), "hello");
    // One was wrapped by the broadcast and the other by the caller. They compare equal, so an
    // ObjectRef that is passed in is not wrapped a second time.
    EXPECT_EQ(got[3], got[0]);
    EXPECT_EQ(console.CountOf(LogType::Error), 1);
}

TEST_F(EventPayloadTest, AnEnumerationListenerIsNotCalledWithAnInt) {
    std::vector<Seat> got;
    EventCenter::AddListener(4, Delegate<Seat>([&](Seat s) { got.push_back(s); }));
    // Seat::Taken has the value 1 as well, so only the type can tell the two calls apart. Were
    // values compared, got would hold two entries.
    EventCenter::Broadcast(4, 1);
    EventCenter::Broadcast(4, Seat::Taken);
    EXPECT_EQ(got, std::vector<Seat>{Seat::Taken});
}

TEST_F(EventPayloadTest, ThreeArgumentsArriveInOrder) {
    std::string got;
    EventCenter::AddListener(
        2, Delegate<std::int64_t, int, bool>([&](std::int64_t a, int b, bool c) {
            got = std::to_string(a) + "," + std::to_string(b) + "," + (c ? "true" : "false");
        }));
    // 2 to the power of 40 does not fit in 32 bits, so the expected 1099511627776 also shows that
    // the first argument is not narrowed on its way.
    EventCenter::Broadcast(2, std::int64_t{1} << 40, 7, true);
    EXPECT_EQ(got, "1099511627776,7,true");
}

TEST(EventMsgObjects, StartEmpty) {
    // Declared without an initialiser, so the zeros and nulls below must come from the class
    // itself.
    const EventMsgObject<int, std::string, float, std::shared_ptr<HttpTars>> message;
    EXPECT_EQ(message.eventId, 0);
    EXPECT_FALSE(message.sender);
    EXPECT_EQ(message.t, 0);
    EXPECT_EQ(message.t1, "");
    EXPECT_EQ(message.t2, 0.0f);
    EXPECT_EQ(message.t3, nullptr);
}

}  // namespace
}  // namespace Tamsel::Common
