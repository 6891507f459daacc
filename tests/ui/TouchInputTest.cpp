/*
 * Checks the touches that game code can read in each frame. Timed pointer actions go through the
 * router, and a watcher component turns what TouchInput then reports into one line of text per
 * Update. The tests compare the whole list of lines, whose first entry is frame 1, so frames
 * without touches count too.
 */
#include <gmock/gmock.h>

#include <sstream>

#include "platform/ui/TouchInput.h"
#include "tests/ui/UiTestScene.h"

namespace Tamsel::UI::Testing {
namespace {

// Notes the touches each frame sees in its Update, as "count: id phase (x,y) d(dx,dy); ...".
class TouchWatcher : public Tamsel::Engine::Component {
public:
    std::vector<std::string> frames;

protected:
    void Update() override {
        std::ostringstream line;
        line << TouchInput::touchCount() << ":";
        for (const Touch& t : TouchInput::touches()) {
            // Picked by the phase's numeric value, so the names must stand in the order of
            // TouchPhase.
            static const char* kPhases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
            line << " " << t.fingerId << " " << kPhases[static_cast<int>(t.phase)] << " (" << t.position.x << ","
                 << t.position.y << ") d(" << t.deltaPosition.x << "," << t.deltaPosition.y << ")";
        }
        frames.push_back(line.str());
    }
};

class TouchInputTest : public UiScene {
protected:
    std::shared_ptr<TouchWatcher> watcher = Tamsel::Engine::GameObject::Create("Watcher")->AddComponent<TouchWatcher>();
};

TEST_F(TouchInputTest, DragGivesPhasesPositionsAndMovementSinceTheLastFrame) {
    // The two moves of frame 3 merge into one: the last position, (40, 15), and the movement since
    // frame 2, (30, 5). The finger is still listed in the frame it lifts and gone in the next.
    Timeline().Down(2, {10, 10}).Move(3, {20, 10}).Move(3, {40, 15}).Up(5, {45, 15}).RunTo(6);
    EXPECT_THAT(watcher->frames,
                ::testing::ElementsAre("0:", "1: 0 Began (10,10) d(0,0)", "1: 0 Moved (40,15) d(30,5)",
                                       "1: 0 Stationary (40,15) d(0,0)", "1: 0 Ended (45,15) d(5,0)", "0:"));
}

TEST_F(TouchInputTest, PinchTracksTwoFingersInTheOrderTheyWentDownAndTheMouseIsNoTouch) {
    // The mouse press leaves frame 1 at "0:". Once finger 0 is gone, finger 1 moves up to the
    // first place but keeps its id.
    Timeline()
        .Down(1, {100, 100}, PointerRouter::kMousePointerId)
        .Down(2, {100, 100}, 0)
        .Down(2, {300, 100}, 1)
        .Move(3, {90, 100}, 0)
        .Move(3, {310, 100}, 1)
        .Up(4, {90, 100}, 0)
        .RunTo(5);
    EXPECT_THAT(watcher->frames, ::testing::ElementsAre("0:", "2: 0 Began (100,100) d(0,0) 1 Began (300,100) d(0,0)",
                                                        "2: 0 Moved (90,100) d(-10,0) 1 Moved (310,100) d(10,0)",
                                                        "2: 0 Ended (90,100) d(0,0) 1 Stationary (310,100) d(0,0)",
                                                        "1: 1 Stationary (310,100) d(0,0)"));
    // Only finger 1 is still down, so the 0 is no real touch: an index out of range gives a
    // default one, here and for -1.
    EXPECT_EQ(TouchInput::GetTouch(5).fingerId, 0);
    EXPECT_EQ(TouchInput::GetTouch(-1).phase, TouchPhase::Began);
}

TEST_F(TouchInputTest, DisabledRouterHasNoTouches) {
    Timeline().Down(1, {10, 10}).RunTo(2);
    EXPECT_EQ(TouchInput::touchCount(), 1);
    // Takes effect at once, with no frame stepped in between.
    router->set_enabled(false);
    EXPECT_EQ(TouchInput::touchCount(), 0);
}

}  // namespace
}  // namespace Tamsel::UI::Testing
