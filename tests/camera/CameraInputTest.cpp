/*
 * Checks how touches and engine axes become camera movement, and how the camera extensions use
 * them. Scripted pointer gestures go through the router to the input controller, which answers the
 * virtual cameras' axis queries; the zoom, orbit, head rig and orthographic tests drive their
 * components directly and step the engine. Console sink, input axes, axis source and shader
 * keywords are shared by the process, so tests have to restore or account for them.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/InputAxes.h"
#include "platform/render/Camera.h"
#include "platform/render/Shader.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/PointerTimeline.h"
#include "platform/vcam/BodyStages.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/InputAxisSource.h"
#include "platform/vcam/VirtualCamera.h"
#include "room/camera/CameraOrthListener.h"
#include "room/camera/CharacterVirtualHeadRig.h"
#include "room/camera/CinemachineDistanceExtend.h"
#include "room/camera/CinemachineFreeLookExtend.h"
#include "room/camera/CinemachineInputCtrl.h"

namespace Tamsel {
namespace {
using Engine::GameObject;

// Common ground for the tests below: an engine, a pointer router, one input controller and a
// record of console lines.
class CameraInputTest : public ::testing::Test {
protected:
    CameraInputTest() {
        Engine::InputAxes::ResetAll();
        // Lines are stored with their type in front, as in "error: text", so a check on a line
        // also covers its severity.
        Engine::Console::SetSink([this](Engine::LogType type, const std::string& text) {
            lines.push_back(std::string(Engine::LogTypeName(type)) + ": " + text);
        });
        router = GameObject::Create("PointerRouter")->AddComponent<UI::PointerRouter>();
        ctrl = GameObject::Create("Input")->AddComponent<CinemachineInputCtrl>();
    }
    ~CameraInputTest() override {
        // The sink holds a pointer to this fixture, so it has to go before the members are
        // destroyed.
        Engine::Console::Reset();
        Engine::InputAxes::ResetAll();
    }
    UI::PointerTimeline Timeline() { return UI::PointerTimeline(engine, *router); }

    // Declared first and therefore destroyed last, so the objects held below are released while
    // the engine still exists.
    Engine::Engine engine;
    std::vector<std::string> lines;
    std::shared_ptr<UI::PointerRouter> router;
    std::shared_ptr<CinemachineInputCtrl> ctrl;
};

// What the three axes answer at the end of a scripted gesture.
struct GestureCase {
    const char* name;
    std::function<void(UI::PointerTimeline&)> script;
    // The last frame to run. It can lie after the last scripted event, to see what an axis answers
    // one frame later.
    int runTo;
    float x, y, scroll;
};
// GoogleTest finds this by its signature and prints the case's name instead of its raw bytes.
void PrintTo(const GestureCase& c, std::ostream* os) { *os << c.name; }

class GestureAxesTest : public CameraInputTest, public ::testing::WithParamInterface<GestureCase> {};

// Reads the axes through InputAxisSource, as a virtual camera would, so it also covers the
// controller having installed itself there. IsCurrentHasInput has to agree: true as soon as one of
// the three axes is not zero.
TEST_P(GestureAxesTest, TouchesBecomeTheVirtualCamerasAxes) {
    const auto& c = GetParam();
    auto timeline = Timeline();
    c.script(timeline);
    timeline.RunTo(c.runTo);
    EXPECT_FLOAT_EQ(Vcam::InputAxisSource::GetInputAxis("Mouse X"), c.x);
    EXPECT_FLOAT_EQ(Vcam::InputAxisSource::GetInputAxis("Mouse Y"), c.y);
    EXPECT_FLOAT_EQ(Vcam::InputAxisSource::GetInputAxis("Mouse ScrollWheel"), c.scroll);
    EXPECT_EQ(ctrl->IsCurrentHasInput(), c.x != 0 || c.y != 0 || c.scroll != 0);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, GestureAxesTest,
    ::testing::Values(GestureCase{"oneFinger30Right",
                                  [](auto& t) {
                                      // With the default sensitivities an axis is a tenth of the
                                      // finger's travel: 30 across gives 3 and 6 up gives 0.6.
                                      t.Down(2, {100, 100}).Move(3, {130, 106});
                                  },
                                  3, 3, 0.6f, 0},
                      GestureCase{"fingerHeldStill",
                                  [](auto& t) {
                                      // Runs one frame past the move. The axis is the movement of
                                      // a single frame, so a finger that rests answers 0 again.
                                      t.Down(2, {100, 100}).Move(3, {130, 100});
                                  },
                                  4, 0, 0, 0},
                      GestureCase{"pinchFirstFrame",
                                  [](auto& t) {
                                      // Two fingers landing together have no earlier distance to
                                      // compare with, so the first pinch frame must not jump.
                                      t.Down(2, {100, 100}, 0).Down(2, {300, 100}, 1);
                                  },
                                  2, 0, 0, 0},
                      // 200 apart, then 210: 10 x 1 / 0.5.
                      GestureCase{"pinchSpread",
                                  [](auto& t) {
                                      t.Down(2, {100, 100}, 0).Down(2, {300, 100}, 1).Move(3, {310, 100}, 1);
                                  },
                                  3, 0, 0, 20},
                      GestureCase{"pinchClosed",
                                  [](auto& t) {
                                      // The distance falls from 200 to 195, so the scroll is -5 x
                                      // 1 / 0.5 = -10; closing the fingers gives the opposite sign
                                      // to spreading them.
                                      t.Down(2, {100, 100}, 0).Down(2, {300, 100}, 1).Move(3, {295, 100}, 1);
                                  },
                                  3, 0, 0, -10},
                      GestureCase{"released",
                                  [](auto& t) {
                                      t.Down(2, {100, 100}).Move(3, {130, 100}).Up(4, {130, 100});
                                  },
                                  5, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The sensitivity is a divisor, so zero needs a floor: a move of 1 divided by 0.01 gives 100. The
// engine's own "Mouse X" of 9 is ignored because the controller answers that axis from touches,
// while "Horizontal" passes through unchanged.
TEST_F(CameraInputTest, ZeroSensitivityCountsAsAHundredthAndOtherAxesComeFromTheEngine) {
    ctrl->TouchSensitivityX = 0;
    Engine::InputAxes::SetAxis("Horizontal", 0.25f);
    Engine::InputAxes::SetAxis("Mouse X", 9);
    Timeline().Down(2, {100, 100}).Move(3, {101, 100}).RunTo(3);
    EXPECT_FLOAT_EQ(ctrl->SnapCameraSensitivityForTouch, 0.5f);
    EXPECT_FLOAT_EQ(ctrl->GetInputAxis("Mouse X"), 100);
    EXPECT_FLOAT_EQ(ctrl->GetInputAxis("Horizontal"), 0.25f);
}

// The source is a single slot shared by the process. A controller that goes away must empty it,
// but not when someone else has taken it since.
TEST_F(CameraInputTest, DestroyedControllerGivesTheSourceBackOnlyWhenItStillHoldsIt) {
    engine.Step(0.1f);
    EXPECT_EQ(Vcam::InputAxisSource::owner(), ctrl.get());
    Engine::InputAxes::SetAxis("Mouse X", 4);
    Engine::DestroyImmediate(ctrl->gameObject());
    EXPECT_EQ(Vcam::InputAxisSource::owner(), nullptr);
    // With the slot empty, the query falls back to the engine's axis, here 4.
    EXPECT_EQ(Vcam::InputAxisSource::GetInputAxis("Mouse X"), 4);

    auto second = GameObject::Create("Second")->AddComponent<CinemachineInputCtrl>();
    engine.Step(0.1f);
    int other = 0;
    // The owner is just an address used as identity, so a local variable can stand as the new
    // holder.
    Vcam::InputAxisSource::Set([](const std::string&) { return 1.0f; }, &other);
    Engine::DestroyImmediate(second->gameObject());
    EXPECT_EQ(Vcam::InputAxisSource::owner(), &other);
    // The address belongs to a local variable, so the slot is emptied before the test returns.
    Vcam::InputAxisSource::Release(&other);
}

// Adds a main camera with a brain and a virtual camera whose follow stage receives the distance.
// The zoom axis is named "Zoom", which the engine answers, so tests can set it without touches.
class DistanceExtendTest : public CameraInputTest {
protected:
    DistanceExtendTest() {
        auto main = GameObject::Create("Main Camera");
        main->AddComponent<Render::Camera>();
        main->AddComponent<Vcam::CameraBrain>();
        auto object = GameObject::Create("Vcam");
        vcam = object->AddComponent<Vcam::VirtualCamera>();
        framing = object->AddComponent<Vcam::FramingFollow>();
        extend = object->AddComponent<CinemachineDistanceExtend>();
        extend->inputAxisName = "Zoom";
    }
    std::shared_ptr<Vcam::VirtualCamera> vcam;
    std::shared_ptr<Vcam::FramingFollow> framing;
    std::shared_ptr<CinemachineDistanceExtend> extend;
};

TEST_F(DistanceExtendTest, AxisMovesTheDistanceWithinItsRangeAndSetsTheFollowStage) {
    engine.Step(0.1f);  // live from here
    Engine::InputAxes::SetAxis("Zoom", 100);
    engine.Step(0.1f);
    EXPECT_FLOAT_EQ(extend->curDis, 9);
    EXPECT_FLOAT_EQ(framing->cameraDistance, 9);
    // Starts just above the lower limit, so that a small axis value is enough to run into it.
    extend->curDis = 0.02f;
    Engine::InputAxes::SetAxis("Zoom", 5);
    engine.Step(0.1f);
    EXPECT_FLOAT_EQ(extend->curDis, 0.01f);
    Engine::InputAxes::SetAxis("Zoom", -1e6f);
    engine.Step(0.1f);
    EXPECT_FLOAT_EQ(extend->curDis, 10);
    // Not live, or no time passed: nothing moves.
    Engine::InputAxes::SetAxis("Zoom", 100);
    engine.Step(0.0f);
    // A positive axis would pull the distance below 10, so an unchanged 10 shows that a step
    // without time is ignored.
    EXPECT_FLOAT_EQ(extend->curDis, 10);
}

TEST_F(DistanceExtendTest, NoAxisNameWritesAnErrorEachPass) {
    extend->inputAxisName = "";
    engine.StepFrames(3, 0.1f);
    EXPECT_THAT(lines, ::testing::Contains("error: CinemachineDistanceExtend 未配置输入轴！"));
    // Three frames give two lines: as in the test above, the first step is the one that brings the
    // camera live.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "error: CinemachineDistanceExtend 未配置输入轴！"), 2);
    EXPECT_FLOAT_EQ(extend->curDis, 10);
}

struct ScaleCase {
    float value;
    float middleRadius, topHeight, bottomHeight;
};
class OrbitScaleTest : public CameraInputTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(OrbitScaleTest, ScaleShrinksRadiiAndTheOuterOrbitsTowardTheMiddle) {
    const auto& c = GetParam();
    auto freeLook = GameObject::Create("FreeLook")->AddComponent<CinemachineFreeLookExtend>();
    // Each orbit is a height and a radius, so the middle one sits at height 2 with radius 4, and
    // the outer two lie 2 above and 2 below it.
    freeLook->orbits = {{{4, 2}, {2, 4}, {0, 2}}};
    // The first step writes the warning about the absent provider; scaling afterwards has to work
    // without one.
    engine.Step(0.1f);
    EXPECT_THAT(lines,
                ::testing::Contains("warning: CinemachineFreeLookExtend provider is NULL! But can be signed latter!"));
    freeLook->SetOrbitsScale(c.value);
    EXPECT_FLOAT_EQ(freeLook->orbits[1].radius, c.middleRadius);
    EXPECT_FLOAT_EQ(freeLook->orbits[1].height, 2);
    EXPECT_FLOAT_EQ(freeLook->orbits[0].height, c.topHeight);
    EXPECT_FLOAT_EQ(freeLook->orbits[2].height, c.bottomHeight);
}

INSTANTIATE_TEST_SUITE_P(Values, OrbitScaleTest,
                         ::testing::Values(ScaleCase{0, 2, 3, 1}, ScaleCase{1, 4, 4, 0}, ScaleCase{0.5f, 3, 3.5f, 0.5f},
                                           ScaleCase{2, 4, 4, 0}, ScaleCase{-1, 2, 3, 1},
                                           ScaleCase{std::nanf(""), 4, 4, 0}));

struct HeadRigCase {
    const char* name;
    CorrectionMode mode;
    float factor;
    float smoothDelta;
    float expectedX;  // the head is at x = 10, the rig starts at 0
};
void PrintTo(const HeadRigCase& c, std::ostream* os) { *os << c.name; }

class HeadRigTest : public CameraInputTest, public ::testing::WithParamInterface<HeadRigCase> {};

TEST_P(HeadRigTest, RigClosesOnTheHeadAndNeverLeavesTheNumbers) {
    const auto& c = GetParam();
    auto root = GameObject::Create("Root");
    // The root's -1.75 plus the offset of 1.75 gives height 0, the same as the head, so the rig
    // has nowhere to go but along x.
    root->transform().set_position({0, -1.75f, 0});
    auto head = GameObject::Create("Head");
    head->transform().set_position({10, 0, 0});
    auto rig = GameObject::Create("Rig")->AddComponent<CharacterVirtualHeadRig>();
    rig->Init(root->transform().shared(), head->transform().shared(), {0, 1.75f, 0}, c.mode, c.factor);
    // Set by hand so that the smoothed delta equals the length of the step, which the expected
    // numbers rely on.
    engine.time().smoothDeltaTime = c.smoothDelta;
    engine.Step(c.smoothDelta);
    const glm::vec3 p = rig->gameObject()->transform().position();
    EXPECT_NEAR(p.x, c.expectedX, 1e-4f);
    EXPECT_EQ(p.y, 0);
}

// Time mode covers the share delta / factor of the distance: 0.03 / 1.5 = 0.02 of 10 is 0.2. A
// factor of 0 arrives at once, even with no time passed, where 0 / 0 would give NaN. Speed mode
// moves factor x delta: 100 x 0.03 = 3, while 1000 x 0.03 = 30 stops at the head's 10. Negative
// factors leave the rig still in both modes.
INSTANTIATE_TEST_SUITE_P(Modes, HeadRigTest,
                         ::testing::Values(HeadRigCase{"timeTwoPercent", CorrectionMode::Time, 1.5f, 0.03f, 0.2f},
                                           HeadRigCase{"timeFactorZero", CorrectionMode::Time, 0, 0.03f, 10},
                                           HeadRigCase{"timeFactorZeroNoTime", CorrectionMode::Time, 0, 0, 10},
                                           HeadRigCase{"timeNegativeStill", CorrectionMode::Time, -1, 0.03f, 0},
                                           HeadRigCase{"speedStep", CorrectionMode::Speed, 100, 0.03f, 3},
                                           HeadRigCase{"speedReaches", CorrectionMode::Speed, 1000, 0.03f, 10},
                                           HeadRigCase{"speedNegativeStill", CorrectionMode::Speed, -5, 0.03f, 0},
                                           HeadRigCase{"speedNoTime", CorrectionMode::Speed, 5, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The keyword is one global flag that several listeners write, so the last writer wins. A listener
// on an object without a camera disables itself.
TEST_F(CameraInputTest, OrthographicListenersShareTheKeywordAndALonelyOneSwitchesOff) {
    auto first = GameObject::Create("First");
    auto camera = first->AddComponent<Render::Camera>();
    camera->orthographic = true;
    auto a = first->AddComponent<CameraOrthListener>();
    auto second = GameObject::Create("Second");
    second->AddComponent<Render::Camera>();
    second->AddComponent<CameraOrthListener>();
    auto lonely = GameObject::Create("Lonely")->AddComponent<CameraOrthListener>();
    engine.Step(0.1f);
    EXPECT_FALSE(Render::Shader::IsKeywordEnabled("_ORTHCAMPHOTO_ON"));  // the second started last
    EXPECT_FALSE(lonely->enabled());
    // One perspective frame and then back gives the first listener a change to write, which puts
    // its own state over the second's.
    camera->orthographic = false;
    engine.Step(0.1f);
    camera->orthographic = true;
    engine.Step(0.1f);
    EXPECT_TRUE(Render::Shader::IsKeywordEnabled("_ORTHCAMPHOTO_ON"));
    Engine::DestroyImmediate(second);
    // Destroying a listener turns the shared keyword off at once, although the first camera is
    // still orthographic.
    EXPECT_FALSE(Render::Shader::IsKeywordEnabled("_ORTHCAMPHOTO_ON"));
}

}  // namespace
}  // namespace Tamsel
