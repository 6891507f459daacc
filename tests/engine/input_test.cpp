// Scripted mouse buttons and keys as the frames see them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Keyboard.h"
#include "platform/engine/Mouse.h"

namespace Tamsel::Engine {
namespace {

constexpr float kFrame = 1.0f / 30.0f;

class MouseInput : public ::testing::Test {
protected:
    // Button state is reached through static calls and not through the engine member, so it is
    // cleared on both sides of a test to keep a held button from leaking into the next one.
    void SetUp() override { Mouse::Reset(); }
    void TearDown() override { Mouse::Reset(); }

    // "D" down, "H" held, "U" up, "-" none, for button 0 in the frame just run.
    static std::string Seen(int button = 0) {
        // Letters are added in a fixed order, so a frame in which the button goes down reads "DH":
        // down implies held. An up frame reads "U" alone, as the button no longer counts as held.
        std::string s;
        if (Mouse::GetMouseButtonDown(button)) s += "D";
        if (Mouse::GetMouseButton(button)) s += "H";
        if (Mouse::GetMouseButtonUp(button)) s += "U";
        return s.empty() ? "-" : s;
    }

    Engine engine;
};

TEST_F(MouseInput, APressIsDownThenHeldThenUp) {
    std::vector<std::string> frames;
    // Input scripted between frames shows up in the next Step, so each Seen() below describes the
    // frame that has just run.
    Mouse::PressButton(0);
    engine.Step(kFrame);
    frames.push_back(Seen());
    engine.Step(kFrame);
    frames.push_back(Seen());
    Mouse::ReleaseButton(0);
    engine.Step(kFrame);
    frames.push_back(Seen());
    engine.Step(kFrame);
    frames.push_back(Seen());
    EXPECT_EQ(frames, (std::vector<std::string>{"DH", "H", "U", "-"}));
}

TEST_F(MouseInput, PressAndReleaseBetweenTwoFramesStillGiveADownFrame) {
    Mouse::PressButton(1);
    // The release is not merged with the press, which would lose a quick click. It is put off by
    // one frame: the first frame reads "DH" and the second "U".
    Mouse::ReleaseButton(1);
    engine.Step(kFrame);
    EXPECT_EQ(Seen(1), "DH");
    engine.Step(kFrame);
    EXPECT_EQ(Seen(1), "U");
    EXPECT_EQ(Seen(0), "-");  // buttons are independent
}

TEST_F(MouseInput, AnUpWithoutAPressIsAnUpWithNoPressPosition) {
    Mouse::MoveTo({5, 6});
    Mouse::ReleaseButton(0);
    engine.Step(kFrame);
    EXPECT_EQ(Seen(), "U");
    // The pointer stood at (5, 6) at the release, but a press position exists only after a press,
    // so callers must check the optional before they read it.
    EXPECT_FALSE(Mouse::PressPosition(0).has_value());
}

TEST_F(MouseInput, ThePressPositionIsWhereThePressWentDownUntilItsUpFrame) {
    Mouse::MoveTo({10, 20});
    Mouse::PressButton(2);
    engine.Step(kFrame);
    // Moving while the button is held changes mousePosition but not the press position, which
    // stays at (10, 20).
    Mouse::MoveTo({30, 40});
    engine.Step(kFrame);
    EXPECT_EQ(Mouse::mousePosition(), glm::vec3(30, 40, 0));
    ASSERT_TRUE(Mouse::PressPosition(2).has_value());
    EXPECT_EQ(*Mouse::PressPosition(2), glm::vec2(10, 20));
    Mouse::ReleaseButton(2);
    engine.Step(kFrame);
    // The position is still there in the up frame, so code that handles the release can compare
    // where the press began with where it ended. One frame later it is empty.
    ASSERT_TRUE(Mouse::PressPosition(2).has_value());
    EXPECT_EQ(*Mouse::PressPosition(2), glm::vec2(10, 20));
    engine.Step(kFrame);
    EXPECT_FALSE(Mouse::PressPosition(2).has_value());
}

TEST_F(MouseInput, ASecondPressWhileHeldChangesNothingAndButtonsOutOfRangeAreNeverDown) {
    Mouse::PressButton(0);
    engine.Step(kFrame);
    Mouse::MoveTo({50, 50});
    Mouse::PressButton(0);
    engine.Step(kFrame);
    EXPECT_EQ(Seen(), "H");
    // The first press was made before any move, at (0, 0). Had the second press counted, this
    // would read (50, 50) and the frame above would show another "D".
    EXPECT_EQ(*Mouse::PressPosition(0), glm::vec2(0, 0));
    // Indexes past either end are accepted without effect: nothing is down, held or up, and there
    // is no press position.
    Mouse::PressButton(3);
    Mouse::PressButton(-1);
    engine.Step(kFrame);
    EXPECT_EQ(Seen(3), "-");
    EXPECT_EQ(Seen(-1), "-");
    EXPECT_FALSE(Mouse::PressPosition(3).has_value());
}

TEST_F(MouseInput, APressMadeInsideAFrameIsDownInThatFrame) {
    std::string seen;
    // The hook runs inside the frame, after Step has begun. The press must be visible to the very
    // next query and not wait for another Step as input scripted between frames does.
    auto hook = engine.AddFrameHook(FramePhase::EarlyUpdate, [&] {
        if (Time::frameCount() == 1) Mouse::PressButton(0);
        if (Time::frameCount() == 1) seen = Seen();
    });
    engine.Step(kFrame);
    engine.RemoveFrameHook(hook);
    EXPECT_EQ(seen, "DH");
}

class KeyboardInput : public ::testing::Test {
protected:
    void SetUp() override { Keyboard::Reset(); }
    void TearDown() override { Keyboard::Reset(); }

    // Same letters as for the mouse: "DH" on the down frame, "H" while held, "U" on the up frame
    // and "-" otherwise.
    static std::string Seen(KeyCode key) {
        std::string s;
        if (Keyboard::GetKeyDown(key)) s += "D";
        if (Keyboard::GetKey(key)) s += "H";
        if (Keyboard::GetKeyUp(key)) s += "U";
        return s.empty() ? "-" : s;
    }

    Engine engine;
};

TEST_F(KeyboardInput, APressIsDownForOneFrameAndAHoldLastsUntilReleased) {
    // PressKey needs no release: the key goes up by itself in the following frame. HoldKey keeps
    // the key held until ReleaseKey.
    Keyboard::PressKey(KeyCode::R);
    Keyboard::HoldKey(KeyCode::LeftShift);
    engine.Step(kFrame);
    EXPECT_EQ(Seen(KeyCode::R), "DH");
    EXPECT_EQ(Seen(KeyCode::LeftShift), "DH");
    engine.Step(kFrame);
    EXPECT_EQ(Seen(KeyCode::R), "U");
    EXPECT_EQ(Seen(KeyCode::LeftShift), "H");
    Keyboard::HoldKey(KeyCode::LeftShift);  // already held: no second down
    engine.Step(kFrame);
    EXPECT_EQ(Seen(KeyCode::LeftShift), "H");
    Keyboard::ReleaseKey(KeyCode::LeftShift);
    engine.Step(kFrame);
    EXPECT_EQ(Seen(KeyCode::LeftShift), "U");
    engine.Step(kFrame);
    EXPECT_EQ(Seen(KeyCode::LeftShift), "-");
    EXPECT_EQ(Seen(KeyCode::R), "-");
}

TEST_F(KeyboardInput, ReleasingAKeyThatIsNotHeldDoesNothing) {
    // This differs from the mouse, where a release without a press still gives an up frame. For
    // keys it is dropped.
    Keyboard::ReleaseKey(KeyCode::F);
    engine.Step(kFrame);
    EXPECT_EQ(Seen(KeyCode::F), "-");
}

}  // namespace
}  // namespace Tamsel::Engine
