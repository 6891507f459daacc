// The avatar preview viewer through the scripted mouse, wheel and keys: zoom limits, turning,
// panning (one speed factor on both axes, faster when the camera is farther), which of turn,
// pan and keys acts, and the keys R, F and Space (twice back to the start).
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/InputAxes.h"
#include "platform/engine/Keyboard.h"
#include "platform/engine/Mouse.h"
#include "platform/engine/Time.h"
#include "shell/devtools/RoleCombineView.h"

namespace {

namespace Engine = Tamsel::Engine;
using Engine::KeyCode;
using Engine::Keyboard;
using Engine::Mouse;
using Tamsel::Editor::RoleCombineView;

// Button indices as passed to Mouse::PressButton and ReleaseButton.
constexpr int kLeft = 0, kRight = 1, kMiddle = 2;

::testing::AssertionResult Near(const glm::vec3& got, const glm::vec3& expected) {
    // An absolute distance, so each expected position must be met to within 0.0001 units whatever
    // its size.
    if (glm::length(got - expected) < 1e-4f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.z << "), expected ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}
::testing::AssertionResult Near(const glm::quat& got, const glm::quat& expected) {
    // A quaternion and its negative describe the same rotation, hence the inner abs. The dot
    // product is the cosine of half the angle between the two, so this tolerance accepts
    // differences of up to about half a degree.
    if (std::abs(std::abs(glm::dot(got, expected)) - 1.0f) < 1e-5f) return ::testing::AssertionSuccess();
    const glm::vec3 a = glm::degrees(glm::eulerAngles(got)), b = glm::degrees(glm::eulerAngles(expected));
    return ::testing::AssertionFailure() << "got angles (" << a.x << ", " << a.y << ", " << a.z << "), expected ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}
glm::quat About(const glm::vec3& axis, float degrees) { return glm::angleAxis(glm::radians(degrees), axis); }

// Each test starts from the same pose: camera at z 2, outX tilted 10 degrees about z, inY turned
// 30 about y. The engine is declared before the shared pointers, so it exists before SetUp creates
// objects and outlives those pointers.
class RoleCombineViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Mouse, keyboard and axes are static state shared by all tests, and several tests end
        // with a button still held.
        Mouse::Reset();
        Keyboard::Reset();
        Engine::InputAxes::ResetAll();
        camera = Make("Camera", {0.3f, 1.2f, 2.0f});
        outX = Make("RoleOutX", {0, 0, 0});
        // The tilt makes outX's own x axis differ from the world's, so a turn about the wrong one
        // would show.
        outX->set_rotation(About({0, 0, 1}, 10));
        inY = Make("RoleInY", {0, 0, 0});
        inY->set_localRotation(About({0, 1, 0}, 30));
        move = Make("Move", {0.1f, -1.0f, 0.3f});
        view = Engine::GameObject::Create("Viewer")->AddComponent<RoleCombineView>();
        view->camTran = camera;
        view->roleTransOutX = outX;
        view->roleTransInY = inY;
        view->moveTrans = move;
        // All four transforms must be set by now, because R and Space later return to the pose
        // recorded here.
        Frame();  // the first run records the pose
    }
    void TearDown() override {
        Mouse::Reset();
        Keyboard::Reset();
        Engine::InputAxes::ResetAll();
    }

    // The objects get no parent, so local and world positions agree and the tests can check
    // either.
    std::shared_ptr<Engine::Transform> Make(const char* name, glm::vec3 position) {
        auto go = Engine::GameObject::Create(name);
        go->transform().set_localPosition(position);
        return go->transform().shared();
    }
    void Frame() { engine.Step(1.0f / 30.0f); }
    // Presses a button at `from`, then moves to `to` in the next frame.
    void Drag(int button, glm::vec2 from, glm::vec2 to) {
        // The first frame sees the press at the starting point and the second sees the movement.
        // The button stays down afterwards; the caller releases it.
        Mouse::MoveTo(from);
        Mouse::PressButton(button);
        Frame();
        Mouse::MoveTo(to);
        Frame();
    }
    void Press(KeyCode key) {
        Keyboard::PressKey(key);
        Frame();
    }

    Engine::Engine engine;
    std::shared_ptr<Engine::Transform> camera, outX, inY, move;
    std::shared_ptr<RoleCombineView> view;
};

TEST_F(RoleCombineViewTest, TheWheelMovesTheCameraAlongZWithinItsLimits) {
    struct Case {
        float wheel;
        float z;  // from the camera's z before
    };
    // The cases build on each other from z 2: 2 - 0.5 = 1.5, then 10 is stopped at 0.2, 0.2 + 1 =
    // 1.2, and -10 is stopped at 4.
    const Case cases[] = {{0.5f, 1.5f}, {10.0f, 0.2f}, {-1.0f, 1.2f}, {-10.0f, 4.0f}, {0.0f, 4.0f}};
    for (const auto& c : cases) {
        Engine::InputAxes::SetAxis("Mouse ScrollWheel", c.wheel);
        Frame();
        EXPECT_TRUE(Near(camera->position(), {0.3f, 1.2f, c.z})) << "wheel " << c.wheel;
    }
}

TEST_F(RoleCombineViewTest, ARightDragTurnsBothPivotsAboutTheirOwnAxes) {
    Drag(kRight, {100, 100}, {140, 90});
    EXPECT_TRUE(Near(inY->localRotation(), About({0, 1, 0}, 30) * About({0, 1, 0}, -20)));  // -40 * 0.5
    // Multiplying on the right turns about the pivot's own, already tilted x axis; the opposite
    // order would turn about the world's.
    EXPECT_TRUE(Near(outX->rotation(), About({0, 0, 1}, 10) * About({1, 0, 0}, 2)));        // -(-10) * 0.2
    // Measured from the press point instead, this frame would add another -20 and leave inY at
    // -10.
    Frame();  // held still: the drag is measured from the last frame
    EXPECT_TRUE(Near(inY->localRotation(), About({0, 1, 0}, 10)));
    EXPECT_TRUE(Near(move->position(), {0.1f, -1.0f, 0.3f}));
}

TEST_F(RoleCombineViewTest, AMiddleDragPansWithOneFactorOnBothAxesThatGrowsWithTheDistance) {
    Drag(kMiddle, {100, 100}, {120, 110});
    // Read after the drag's last frame, so it is the value that frame's pan used.
    const float t = Engine::Time::smoothDeltaTime();
    // With k = 0.5, the 20 by 10 pixel drag moves x by -10t and y by +5t.
    const float k = 2.0f / 4.0f;  // camera z / maxDist
    EXPECT_TRUE(Near(move->position(), glm::vec3(0.1f, -1.0f, 0.3f) + glm::vec3(-k * 20 * t, k * 10 * t, 0)));
    Mouse::ReleaseButton(kMiddle);
    Frame();

    Engine::InputAxes::SetAxis("Mouse ScrollWheel", -2.0f);  // to z 4: twice as far
    Frame();
    Engine::InputAxes::SetAxis("Mouse ScrollWheel", 0.0f);
    // The first pan has already shifted the object, so the second is checked as a difference.
    const glm::vec3 before = move->position();
    Drag(kMiddle, {100, 100}, {120, 110});
    const float t2 = Engine::Time::smoothDeltaTime();
    EXPECT_TRUE(Near(move->position() - before, glm::vec3(-1.0f * 20 * t2, 1.0f * 10 * t2, 0)));
    EXPECT_TRUE(Near(inY->localRotation(), About({0, 1, 0}, 30)));  // no turn
}

TEST_F(RoleCombineViewTest, TheLeftButtonPansOnlyWithLeftShiftAndTheRightButtonWins) {
    Drag(kLeft, {100, 100}, {150, 100});
    EXPECT_TRUE(Near(move->position(), {0.1f, -1.0f, 0.3f}));
    Mouse::ReleaseButton(kLeft);
    Frame();

    Keyboard::HoldKey(KeyCode::LeftShift);
    Drag(kLeft, {100, 100}, {150, 100});
    // Only the direction and a minimum distance are checked here; the exact pan is covered by the
    // middle-button test.
    EXPECT_LT(move->position().x, 0.1f - 1e-3f);
    Mouse::ReleaseButton(kLeft);
    Keyboard::ReleaseKey(KeyCode::LeftShift);
    Frame();

    const glm::vec3 before = move->position();
    Mouse::MoveTo({100, 100});
    Mouse::PressButton(kMiddle);
    Drag(kRight, {100, 100}, {110, 100});  // both held: the right button turns, nothing pans
    EXPECT_TRUE(Near(move->position(), before));
    // 10 pixels to the right give -5 degrees, from 30 to 25.
    EXPECT_TRUE(Near(inY->localRotation(), About({0, 1, 0}, 25)));
}

TEST_F(RoleCombineViewTest, KeysActOnlyWithoutADragAndTheFirstOfRFSpaceWins) {
    Drag(kRight, {100, 100}, {140, 100});
    Press(KeyCode::R);  // while turning: ignored
    EXPECT_TRUE(Near(inY->localRotation(), About({0, 1, 0}, 10)));
    Mouse::ReleaseButton(kRight);
    Frame();

    // F would set x and z to 0, so finding 0.1 and 0.3 below proves that it did not act.
    Keyboard::PressKey(KeyCode::F);
    Press(KeyCode::R);  // R and F in one frame: R only
    EXPECT_TRUE(Near(inY->localRotation(), About({0, 1, 0}, 30)));
    EXPECT_TRUE(Near(move->localPosition(), {0.1f, -1.0f, 0.3f}));

    Press(KeyCode::F);
    // F centres x and z and keeps the height.
    EXPECT_TRUE(Near(move->localPosition(), {0, -1.0f, 0}));
}

TEST_F(RoleCombineViewTest, SpaceShowsTheFaceAndTwiceReturnsTheCameraToTheStart) {
    Drag(kRight, {100, 100}, {100, 150});  // turn outX
    Mouse::ReleaseButton(kRight);
    Frame();
    // F zeroes x and z first, so the 0.1 and 0.3 expected after Space show that the close-up is
    // built from the recorded pose, not the current one. The turn of outX is undone too.
    Press(KeyCode::F);
    Press(KeyCode::Space);
    EXPECT_TRUE(view->isFace);
    EXPECT_TRUE(Near(camera->position(), {0.3f, 1.2f, 0.5f}));
    EXPECT_TRUE(Near(move->localPosition(), {0.1f, -1.553f, 0.3f}));
    EXPECT_TRUE(Near(outX->rotation(), About({0, 0, 1}, 10)));
    Press(KeyCode::Space);
    EXPECT_FALSE(view->isFace);
    EXPECT_TRUE(Near(camera->position(), {0.3f, 1.2f, 2.0f}));
    EXPECT_TRUE(Near(move->localPosition(), {0.1f, -1.0f, 0.3f}));

    Press(KeyCode::Space);
    Press(KeyCode::R);  // R also ends the close-up
    EXPECT_FALSE(view->isFace);
    EXPECT_TRUE(Near(camera->position(), {0.3f, 1.2f, 2.0f}));
}

TEST_F(RoleCombineViewTest, WithoutAllFourTransformsNothingMoves) {
    auto lone = Engine::GameObject::Create("Lone")->AddComponent<RoleCombineView>();
    lone->camTran = camera;
    // Both viewers share this camera, so the complete one is disabled; otherwise it would answer
    // the wheel and Space itself.
    view->set_enabled(false);
    Engine::InputAxes::SetAxis("Mouse ScrollWheel", 1.0f);
    Frame();
    Press(KeyCode::Space);
    EXPECT_TRUE(Near(camera->position(), {0.3f, 1.2f, 2.0f}));
    EXPECT_FALSE(lone->isFace);
}

}  // namespace
