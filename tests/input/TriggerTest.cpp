/*
 * Plays timed pointer input on a canvas trigger or a 3-D one and compares the callbacks, logged as
 * name@frame, with the expected order and frames. MakeTrigger builds the target, RecordGestures
 * fills the gesture events, AddEntry adds content reactions, and a timeline then drives the engine
 * to a given frame. The parameterized suite covers durations and drags; the single tests cover the
 * clock, the order of reactions and gestures, a press at time zero, a callback that throws and the
 * data handed to drag callbacks. Callbacks must be set before the timeline runs, since the log
 * holds only what was raised after that.
 */
#include <gmock/gmock.h>

#include "core/input/EventTrigger2D_Custom.h"
#include "core/input/EventTrigger3D.h"
#include "tests/physics/PixelCamera.h"
#include "tests/ui/UiTestScene.h"

namespace Tamsel::UI::Testing {
namespace {
using Tamsel::Common::Action;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Callbacks made here capture this and write to the scene's log, so they must not be called after
// the fixture is gone.
class TriggerScene : public UiScene {
protected:
    // A flat trigger on the canvas, or a 3-D one seen by a camera, covering (0,0)-(100,100).
    std::shared_ptr<EventTrigger2D_Custom> MakeTrigger(bool threeD) {
        // The flat trigger gets no drag callbacks, so the canvas cases with a drag log only its
        // effect on the clicks.
        if (!threeD) return Element("Target", {0, 0}, {100, 100})->AddComponent<EventTrigger2D_Custom>();
        Tamsel::Physics::Testing::PixelCamera();
        auto object = Tamsel::Physics::Testing::ScreenBox("Target3D", {0, 0, 100, 100}, 5)->gameObject();
        auto trigger = object->AddComponent<EventTrigger3D>();
        // Set here because RecordGestures takes the base type and fills only the events it names.
        // Tests that want other drag callbacks overwrite these.
        trigger->onDragBeginEvent =
            Common::PointerCallback([this](PointerData&) { log.push_back(AtFrame("DragBegin")); });
        trigger->onDragEvent = Common::PointerCallback([this](PointerData&) { log.push_back(AtFrame("Drag")); });
        trigger->onDragEndEvent = Common::PointerCallback([this](PointerData&) { log.push_back(AtFrame("DragEnd")); });
        return trigger;
    }
    void RecordGestures(EventTrigger2D_Custom& trigger) {
        // AtFrame runs inside the action, so the stamp is the frame of the call, not of the
        // registration. what is kept as a bare pointer, so pass string literals.
        auto note = [this](const char* what) { return Action([this, what] { log.push_back(AtFrame(what)); }); };
        trigger.onShortClickEvent = note("ShortClick");
        trigger.onClickNoDragEvent = note("NoDragClick");
        trigger.onShortClickNoDragEvent = note("NoDragShortClick");
        trigger.onLongPressBeginEvent = note("LongPressBegin");
        trigger.onLongPressEndEvent = note("LongPressEnd");
    }
    // Appends, so several entries of one kind can stand side by side; the gesture events above are
    // single slots that a later assignment replaces.
    void AddEntry(EventTrigger2D_Custom& trigger, PointerTriggerKind type, std::function<void(PointerData&)> fn) {
        PointerTrigger::Entry entry;
        entry.kind = type;
        entry.reaction.AddContentListener(Common::PointerCallback(std::move(fn)));
        trigger.entries.push_back(std::move(entry));
    }
};

// Frames at 30 per second; the press is always at frame 3 (game time 0.1) on (50, 50), so a
// long press begins at frame 11, the first frame later than 0.35.
struct Move {
    int frame;
    glm::vec2 position;
};
// expected is the complete log in order: a missing, extra or late callback fails the case.
struct GestureCase {
    const char* name;
    bool threeD;
    std::vector<Move> moves;
    int upFrame;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures in place
// of the raw bytes of the struct.
void PrintTo(const GestureCase& c, std::ostream* os) { *os << c.name; }

class GestureTest : public TriggerScene, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(GestureTest, TimelineRaisesTheGesturesAtTheirFrames) {
    const auto& c = GetParam();
    RecordGestures(*MakeTrigger(c.threeD));
    auto timeline = Timeline();
    timeline.Down(3, {50, 50});
    // The release happens where the last move ended, so it adds no movement of its own.
    glm::vec2 last{50, 50};
    for (const auto& move : c.moves) {
        timeline.Move(move.frame, move.position);
        last = move.position;
    }
    // The end of a long press is raised one frame after the release, so the run goes on past
    // upFrame; the extra frames would also show a callback that comes too late.
    timeline.Up(c.upFrame, last).RunTo(c.upFrame + 5);
    EXPECT_THAT(log, ElementsAreArray(c.expected));
}

// Durations are frame differences over 30. On the canvas, frame 32 is 29/30 s after the press and
// still a short click, while frame 33 is exactly 1 s and no longer one. The 3-D trigger allows
// longer: 45/30 = 1.5 s is still short, 75/30 = 2.5 s is not. A drag takes away both NoDrag events
// but leaves ShortClick and the long press. A hold of 15/30 s gives a long press and a short click
// together, so the two do not exclude each other.
INSTANTIATE_TEST_SUITE_P(
    Timelines, GestureTest,
    ::testing::Values(
        GestureCase{"Tap0_1s", false, {}, 6, {"ShortClick@6", "NoDragShortClick@6", "NoDragClick@6"}},
        GestureCase{"Hold0_5s",
                    false,
                    {},
                    18,
                    {"LongPressBegin@11", "ShortClick@18", "NoDragShortClick@18", "NoDragClick@18", "LongPressEnd@19"}},
        GestureCase{"Hold1_5s", false, {}, 48, {"LongPressBegin@11", "NoDragClick@48", "LongPressEnd@49"}},
        GestureCase{
            "ReleaseAtExactlyOneSecond", false, {}, 33, {"LongPressBegin@11", "NoDragClick@33", "LongPressEnd@34"}},
        GestureCase{"ReleaseOneFrameEarlier",
                    false,
                    {},
                    32,
                    {"LongPressBegin@11", "ShortClick@32", "NoDragShortClick@32", "NoDragClick@32", "LongPressEnd@33"}},
        GestureCase{"DragTap", false, {{4, {70, 50}}}, 6, {"ShortClick@6"}},
        GestureCase{
            "DragHold0_5s", false, {{4, {70, 50}}}, 18, {"LongPressBegin@11", "ShortClick@18", "LongPressEnd@19"}},
        GestureCase{"Tap0_1s3D", true, {}, 6, {"ShortClick@6", "NoDragShortClick@6", "NoDragClick@6"}},
        GestureCase{"Hold1_5s3D",
                    true,
                    {},
                    48,
                    {"LongPressBegin@11", "ShortClick@48", "NoDragShortClick@48", "NoDragClick@48", "LongPressEnd@49"}},
        GestureCase{"Hold2_5s3D", true, {}, 78, {"LongPressBegin@11", "NoDragClick@78", "LongPressEnd@79"}},
        GestureCase{"Drag3D",
                    true,
                    {{4, {70, 50}}, {5, {80, 60}}},
                    6,
                    {"DragBegin@4", "Drag@4", "Drag@5", "ShortClick@6", "DragEnd@6"}}),
    [](const auto& info) { return std::string(info.param.name); });

using TriggerTest = TriggerScene;

TEST_F(TriggerTest, ReleaseAtExactlyOneSecondReallyIsOneSecondLater) {
    // The timeline case above relies on frame 33 being exactly 1 s of game time after frame 3.
    auto trigger = MakeTrigger(false);
    // Filled from the pointer notifications themselves, so these are the game times that a
    // callback sees on press and release.
    std::vector<float> times;
    auto noteTime = [&](PointerData&) { times.push_back(Tamsel::Engine::Time::time()); };
    AddEntry(*trigger, PointerTriggerKind::PointerDown, noteTime);
    AddEntry(*trigger, PointerTriggerKind::PointerUp, noteTime);
    Timeline().Down(3, {50, 50}).Up(33, {50, 50}).RunTo(33);
    ASSERT_EQ(times.size(), 2u);
    // Compared exactly, without a tolerance: a difference a hair under 1 would put the boundary
    // case on the short side.
    EXPECT_EQ(times[1], times[0] + 1.0f);
}

TEST_F(TriggerTest, ContentReactionsRunBeforeTheGesturesOfTheSameNotification) {
    auto trigger = MakeTrigger(false);
    RecordGestures(*trigger);
    // The order shows which notification raises what: the two short click events follow the
    // PointerUp entry, and NoDragClick waits for the PointerClick entry.
    for (auto type :
         {PointerTriggerKind::PointerDown, PointerTriggerKind::PointerUp, PointerTriggerKind::PointerClick}) {
        // type is captured by value because the loop variable is gone when the entry runs. The
        // names use the enum's number, and the expected strings are built the same way, so they
        // hold for whatever values the enum has.
        AddEntry(*trigger, type,
                 [this, type](PointerData&) { log.push_back(AtFrame("entry" + std::to_string(int(type)))); });
    }
    Timeline().Down(3, {50, 50}).Up(6, {50, 50}).RunTo(6);
    const auto down = "entry" + std::to_string(int(PointerTriggerKind::PointerDown)) + "@3";
    const auto up = "entry" + std::to_string(int(PointerTriggerKind::PointerUp)) + "@6";
    const auto click = "entry" + std::to_string(int(PointerTriggerKind::PointerClick)) + "@6";
    EXPECT_THAT(log, ElementsAre(down, up, "ShortClick@6", "NoDragShortClick@6", click, "NoDragClick@6"));
}

TEST_F(TriggerTest, PressAtGameTimeZeroStillBecomesALongPress) {
    RecordGestures(*MakeTrigger(false));
    // With the scale at 0 a frame passes but game time stays at 0, so the press is recorded at
    // time 0. That value must count as a real press time, not as the absence of a press.
    Tamsel::Engine::Time::set_timeScale(0);
    Timeline().Down(1, {50, 50}).RunTo(1);
    ASSERT_EQ(Tamsel::Engine::Time::time(), 0.0f);
    Tamsel::Engine::Time::set_timeScale(1);
    // A new timeline with only a release: the press from the previous one is still held. Time runs
    // from frame 1, so frame 8 is at 7/30 = 0.233 and frame 9 at 8/30 = 0.267.
    Timeline().Up(12, {50, 50}).RunTo(14);
    // Game time passes 0.25 at frame 9 (0.267).
    EXPECT_THAT(log, ElementsAre("LongPressBegin@9", "ShortClick@12", "NoDragShortClick@12", "NoDragClick@12",
                                 "LongPressEnd@13"));
}

TEST_F(TriggerTest, AReleaseWhoseCallbackFailsStillEndsThePress) {
    auto trigger = MakeTrigger(false);
    RecordGestures(*trigger);
    // Replaces the recorder set just above. The throw also cuts off NoDragShortClick, which would
    // follow in the same notification, while NoDragClick comes with the later click notification
    // and is still logged.
    trigger->onShortClickEvent = Action([] { throw std::runtime_error("script failed"); });
    // Swallows the console output while the callback fails; Reset follows before the expectations.
    Tamsel::Engine::Console::SetSink([](Tamsel::Engine::LogType, const std::string&) {});
    // A tap, then a hold whose release comes after the long press has begun.
    Timeline().Down(3, {50, 50}).Up(6, {50, 50}).Down(20, {50, 50}).Up(30, {50, 50}).RunTo(40);
    Tamsel::Engine::Console::Reset();
    // Had the first press not ended at frame 6, a LongPressBegin would appear at 11. The second
    // press, at 20, reaches its long press at 28, since 8/30 = 0.267 is the first value past 0.25.
    EXPECT_THAT(log, ElementsAre("NoDragClick@6", "LongPressBegin@28", "NoDragClick@30", "LongPressEnd@31"));
}

TEST_F(TriggerTest, ThreeDimensionalDragCallbacksGetThePointerDataAfterTheContentReactions) {
    // The static cast is valid only because MakeTrigger(true) creates an EventTrigger3D; the drag
    // events are not reachable through the base type used here.
    auto trigger = std::static_pointer_cast<EventTrigger3D>(MakeTrigger(true));
    std::vector<std::string> calls;
    AddEntry(*trigger, PointerTriggerKind::BeginDrag, [&](PointerData&) { calls.push_back("entryBegin"); });
    AddEntry(*trigger, PointerTriggerKind::Drag, [&](PointerData&) { calls.push_back("entryDrag"); });
    AddEntry(*trigger, PointerTriggerKind::EndDrag, [&](PointerData&) { calls.push_back("entryEnd"); });
    // Writes the current x and then the press x, which shows that position follows the pointer
    // while pressPosition stays at 50.
    auto describe = [&](const char* what) {
        return Common::PointerCallback([&calls, what](PointerData& data) {
            calls.push_back(std::string(what) + "(" + std::to_string(int(data.position.x)) + "," +
                            std::to_string(int(data.pressPosition.x)) + ")");
        });
    };
    trigger->onDragBeginEvent = describe("begin");
    trigger->onDragEvent = describe("drag");
    trigger->onDragEndEvent = describe("end");
    // The move to 70 raises both begin and drag in one frame, so each sees 70. The release at 90
    // adds no further drag, and end reports 90.
    Timeline().Down(3, {50, 50}).Move(4, {70, 50}).Move(5, {90, 50}).Up(6, {90, 50}).RunTo(6);
    EXPECT_THAT(calls, ElementsAre("entryBegin", "begin(70,50)", "entryDrag", "drag(70,50)", "entryDrag", "drag(90,50)",
                                   "entryEnd", "end(90,50)"));
}

}  // namespace
}  // namespace Tamsel::UI::Testing
