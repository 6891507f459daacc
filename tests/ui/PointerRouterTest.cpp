/*
 * Plays pointer actions at chosen frames through the router and compares the calls that reach the
 * handlers, with their exact order and frame. Record puts a recorder on an element, which writes
 * entries such as "A down@2" to the shared log; the timeline holds the actions and RunTo steps the
 * engine up to the given frame. Frame numbers go on counting across timelines within a test.
 * Because whole logs are compared, a call too many fails as well. Some tests also look at the
 * router's own state.
 */
#include <gmock/gmock.h>

#include <stdexcept>

#include "platform/engine/Console.h"
#include "tests/ui/UiTestScene.h"

namespace Tamsel::UI::Testing {
namespace {
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using PointerRouterTest = UiScene;

// A finger is over nothing until it goes down, so enter shares the press's frame. Lifting it gives
// up, click and exit, in that order.
TEST_F(PointerRouterTest, TapDeliversEnterDownUpClickExitInOrder) {
    Record(Element("A", {0, 0}, {100, 100}));
    Timeline().Down(2, {50, 50}).Up(5, {50, 50}).RunTo(6);
    EXPECT_THAT(log, ElementsAre("A enter@2", "A down@2", "A up@5", "A click@5", "A exit@5"));
}

TEST_F(PointerRouterTest, DeliveryComesBeforeComponentsUpdateInTheSameFrame) {
    auto recorder = Record(Element("A", {0, 0}, {100, 100}));
    engine.Step(PointerTimeline::kFrameSeconds);  // the recorder starts updating from frame 2
    // The recorder leaves updates out of the log unless asked; here they show that the press of
    // frame 2 arrives before that frame's Update.
    recorder->noteUpdates = true;
    Timeline().Down(2, {50, 50}).RunTo(2);
    EXPECT_THAT(log, ElementsAre("A enter@2", "A down@2", "A update@2"));
}

// The distance is measured from the press, not from the last move: the step from 59 to 60 is 1 px,
// but 10 px from the start. The frame that begins the drag also gives the first drag call. On
// release the click comes before the end of the drag.
TEST_F(PointerRouterTest, DragBeginsPastTheThresholdAndTheSameObjectIsStillClicked) {
    Record(Element("A", {0, 0}, {200, 100}));
    Timeline()
        .Down(1, {50, 50})
        .Move(2, {59, 50})  // 9 px: still a press
        .Move(3, {60, 50})  // 10 px: the drag begins
        .Move(4, {90, 50})
        .Up(5, {90, 50})
        .RunTo(5);
    EXPECT_THAT(log, ElementsAre("A enter@1", "A down@1", "A beginDrag@3", "A drag@3", "A drag@4", "A up@5",
                                 "A click@5", "A endDrag@5", "A exit@5"));
}

TEST_F(PointerRouterTest, ReleaseOverAnotherObjectGoesUpToThePressedOneWithoutClick) {
    Record(Element("A", {0, 0}, {100, 100}));
    Record(Element("B", {200, 0}, {100, 100}));
    // The pointer jumps 200 px, which would otherwise begin a drag and add its calls to the log.
    router->dragThresholdPixels = 1000;  // no drag, only a move
    Timeline().Down(1, {50, 50}).Up(2, {250, 50}).RunTo(2);
    // The hover moves to B first; the release then goes to A, which took the press. A is no longer
    // under the pointer, so there is no click.
    EXPECT_THAT(log, ElementsAre("A enter@1", "A down@1", "A exit@2", "B enter@2", "A up@2", "B exit@2"));
}

TEST_F(PointerRouterTest, PressOnAChildWithoutHandlersGoesToTheNearestAncestorThatTakesIt) {
    auto parent = Element("Parent", {0, 0}, {200, 200});
    Record(parent);
    // Lies on top of Parent at (20, 20) but has no recorder, so the calls climb to Parent.
    Element("Label", {10, 10}, {50, 50}, parent);
    Timeline().Down(1, {20, 20}).Up(2, {20, 20}).RunTo(2);
    EXPECT_THAT(log, ElementsAre("Parent enter@1", "Parent down@1", "Parent up@2", "Parent click@2", "Parent exit@2"));
}

TEST_F(PointerRouterTest, MouseHoversBetweenObjectsAndStaysOverOnRelease) {
    Record(Element("A", {0, 0}, {100, 100}));
    Record(Element("B", {100, 0}, {100, 100}));
    const int mouse = PointerRouter::kMousePointerId;
    Timeline()
        .Move(1, {50, 50}, mouse)
        .Move(2, {150, 50}, mouse)
        .Down(3, {150, 50}, mouse)
        .Up(4, {150, 50}, mouse)
        .RunTo(4);
    // Unlike a finger, the mouse enters without a press and stays over B once released, so no exit
    // closes the log.
    EXPECT_THAT(log, ElementsAre("A enter@1", "A exit@2", "B enter@2", "B down@3", "B up@4", "B click@4"));
}

class Thrower : public Tamsel::Engine::Component, public PointerDownReceiver {
public:
    // Throws at each press it receives, standing in for a faulty handler.
    void OnPointerDown(PointerData&) override { throw std::runtime_error("handler failed"); }
};

TEST_F(PointerRouterTest, AThrowingHandlerIsLoggedAndDeliveryGoesOn) {
    std::vector<std::string> exceptions;
    // The sink refers to the local vector, so the previous one has to be put back before the test
    // ends.
    auto previous = Tamsel::Engine::Console::SetSink([&](Tamsel::Engine::LogType type, const std::string& text) {
        if (type == Tamsel::Engine::LogType::Exception) exceptions.push_back(text);
    });
    auto a = Element("A", {0, 0}, {100, 100});
    a->AddComponent<Thrower>();
    // On the same object as the thrower: its "A down@1" shows that the exception stops neither the
    // other receiver nor the later calls.
    Record(a);
    Timeline().Down(1, {50, 50}).Up(2, {50, 50}).RunTo(2);
    Tamsel::Engine::Console::SetSink(previous);

    EXPECT_THAT(log, ElementsAre("A enter@1", "A down@1", "A up@2", "A click@2", "A exit@2"));
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find("handler failed"), std::string::npos);
}

TEST_F(PointerRouterTest, ObjectDestroyedDuringAPressGetsNothingMore) {
    auto a = Element("A", {0, 0}, {100, 100});
    Record(a);
    Timeline().Down(1, {50, 50}).RunTo(1);
    // Falls between two frames of a held press. The 30 px move and the release that follow find no
    // object: no drag, up or exit is logged.
    Tamsel::Engine::Destroy(a);
    Timeline().Move(2, {80, 50}).Up(3, {80, 50}).RunTo(3);
    EXPECT_THAT(log, ElementsAre("A enter@1", "A down@1"));
    // The release still ends the press in the router's own record, though there was no one left to
    // tell.
    EXPECT_FALSE(router->pointer(0)->pressed);
}

TEST_F(PointerRouterTest, DisabledRouterDropsQueuedActionsAndDeliversNothing) {
    Record(Element("A", {0, 0}, {100, 100}));
    // Only queued, since no frame has run yet; disabling the router throws it away.
    router->PointerDown({50, 50});
    router->set_enabled(false);
    EXPECT_EQ(PointerRouter::current(), nullptr);
    Timeline().Down(2, {50, 50}).RunTo(2);
    EXPECT_THAT(log, IsEmpty());

    router->set_enabled(true);
    EXPECT_EQ(PointerRouter::current(), router);
    // The release belongs to no press the router knows and raises nothing. Nothing from before
    // frame 4 turns up later either.
    Timeline().Up(3, {50, 50}).Down(4, {50, 50}).RunTo(4);
    EXPECT_THAT(log, ElementsAre("A enter@4", "A down@4"));
}

TEST_F(PointerRouterTest, TwoTouchesAreTrackedApart) {
    Record(Element("A", {0, 0}, {100, 100}));
    Record(Element("B", {200, 0}, {100, 100}));
    // Each pointer id keeps its own press: lifting 1 clicks B while 0 still holds A, which is
    // clicked a frame later.
    Timeline().Down(1, {50, 50}, 0).Down(1, {250, 50}, 1).Up(2, {250, 50}, 1).Up(3, {50, 50}, 0).RunTo(3);
    EXPECT_THAT(log, ElementsAre("A enter@1", "A down@1", "B enter@1", "B down@1", "B up@2", "B click@2", "B exit@2",
                                 "A up@3", "A click@3", "A exit@3"));
}

}  // namespace
}  // namespace Tamsel::UI::Testing
