/*
 * Runs virtual cameras in a fresh engine and checks the pose and lens that the brain gives the
 * main camera. On a step the brain picks the live camera by priority and then by latest
 * activation, and either cuts or blends to it from the one before. A blend needs the first camera
 * to be live in an earlier step, and a step of zero seconds then starts it without using up any of
 * its time. Other tests cover the input axes, the smoothed delta time, and the body and aim stages
 * that place and turn a camera.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/InputAxes.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/Rotation.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/vcam/AimStages.h"
#include "platform/vcam/BodyStages.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/CameraExtension.h"
#include "platform/vcam/FreeLookCamera.h"
#include "platform/vcam/InputAxis.h"
#include "platform/vcam/InputAxisSource.h"
#include "platform/vcam/VirtualCamera.h"

namespace Tamsel::Vcam {
namespace {
using Engine::GameObject;

// The brain sits on the same object as the render camera and moves that object, so the tests read
// the result there and not from the virtual cameras.
class VcamTest : public ::testing::Test {
protected:
    VcamTest() {
        // Axis values are static and outlive a test, so they are cleared both here and in the
        // destructor.
        Engine::InputAxes::ResetAll();
        auto main = GameObject::Create("Main Camera");
        camera = main->AddComponent<Render::Camera>();
        brain = main->AddComponent<CameraBrain>();
        // With a cut as the default, a switch shows in full after one step. Tests of blends set
        // their own.
        brain->defaultBlend = {BlendStyle::Cut, 0};
    }
    ~VcamTest() override { Engine::InputAxes::ResetAll(); }

    // Cameras made with the default priority tie, and then the one made last wins.
    std::shared_ptr<VirtualCamera> Vcam(const std::string& name, glm::vec3 position, int priority = 10,
                                        float fov = 60) {
        auto object = GameObject::Create(name);
        object->transform().set_position(position);
        auto vcam = object->AddComponent<VirtualCamera>();
        vcam->priority = priority;
        vcam->lens.fieldOfView = fov;
        return vcam;
    }
    glm::vec3 MainPosition() const { return camera->gameObject()->transform().position(); }

    Engine::Engine engine;
    std::shared_ptr<Render::Camera> camera;
    std::shared_ptr<CameraBrain> brain;
};

// A and B tie at 10 and B came later, so B is live. Low came last of all but has only 5, which
// shows that priority is compared before activation order.
TEST_F(VcamTest, LiveIsTheHighestPriorityThenTheLatestActivated) {
    auto a = Vcam("A", {1, 0, 0});
    auto b = Vcam("B", {2, 0, 0});
    auto low = Vcam("Low", {3, 0, 0}, 5);
    engine.Step(0.1f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    EXPECT_TRUE(b->IsLive());
    EXPECT_FALSE(a->IsLive());
    EXPECT_EQ(MainPosition(), glm::vec3(2, 0, 0));
    // Activating A again makes it the latest among equals.
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    engine.Step(0.1f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
    // A changed priority counts from the next step, without activating the camera again.
    low->priority = 20;
    engine.Step(0.1f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), low);
    low->gameObject()->SetActive(false);
    a->gameObject()->SetActive(false);
    b->gameObject()->SetActive(false);
    engine.Step(0.1f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    EXPECT_EQ(MainPosition(), glm::vec3(3, 0, 0));  // left where the last one put it
}

// One blend from x = 0 to x = 10. The expected x is read 0.5 s after the switch, so a time of 2 is
// then a quarter through and a time of 1 is half through.
struct BlendCase {
    const char* name;
    BlendStyle style;
    float time;
    float expectedAfterHalf;  // x of the main camera, from 0 to 10, half-way through
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BlendCase. Failures then show the name in place of raw bytes.
void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }

class BlendTest : public VcamTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendTest, BrainBlendsPoseAndLensFromTheCameraBefore) {
    const auto& c = GetParam();
    brain->defaultBlend = {c.style, c.time};
    auto from = Vcam("From", {0, 0, 0}, 10, 40);
    // Makes From live before To exists; otherwise there would be no earlier camera to blend from.
    engine.Step(0.1f);
    auto to = Vcam("To", {10, 0, 0}, 20, 80);
    engine.Step(0.0f);  // the switch: the blend starts here
    engine.Step(0.25f);
    engine.Step(0.25f);
    EXPECT_NEAR(MainPosition().x, c.expectedAfterHalf, 1e-3f);
    // The lens follows the same weight as the position. From 40 to 80 degrees is 4 degrees for
    // each unit of x, so x = 2.5 goes with 50 degrees.
    EXPECT_NEAR(camera->fieldOfView, 40 + 4 * c.expectedAfterHalf, 1e-2f);
    EXPECT_EQ(brain->IsBlending(), c.expectedAfterHalf < 10);
    // Another 1.5 s brings the total to 2 s, the longest time in the table, so by now each case
    // must have ended.
    engine.StepFrames(6, 0.25f);
    EXPECT_EQ(MainPosition(), glm::vec3(10, 0, 0));
    EXPECT_FALSE(brain->IsBlending());
}

// The names become part of the test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Styles, BlendTest,
                         ::testing::Values(BlendCase{"cut", BlendStyle::Cut, 1, 10},
                                           BlendCase{"linearQuarter", BlendStyle::Linear, 2, 2.5f},
                                           BlendCase{"linearHalf", BlendStyle::Linear, 1, 5},
                                           // Slow at the ends: t = 0.25 gives 0.15625.
                                           BlendCase{"easeInOutQuarter", BlendStyle::EaseInOut, 2, 1.5625f},
                                           BlendCase{"zeroTimeIsACut", BlendStyle::Linear, 0, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// A to B takes its exact entry, though the one from any to B fits as well. C to B fits both
// entries with a wildcard and gets 2 s, from any to B. B to A fits none and gets the default
// passed in.
TEST_F(VcamTest, CustomBlendsByNameThenAnyThenTheDefault) {
    auto settings = std::make_shared<CameraBlendSettings>();
    settings->blends = {
        {"A", "B", BlendStyle::Linear, 4}, {"any", "B", BlendStyle::Linear, 2}, {"C", "any", BlendStyle::Linear, 8}};
    EXPECT_EQ(settings->FindBlend("A", "B", {}).time, 4);
    EXPECT_EQ(settings->FindBlend("C", "B", {}).time, 2);
    EXPECT_EQ(settings->FindBlend("C", "A", {}).time, 8);
    EXPECT_EQ(settings->FindBlend("B", "A", {BlendStyle::EaseInOut, 3}).time, 3);

    brain->customBlends = settings;
    auto a = Vcam("A", {0, 0, 0});
    engine.Step(0.1f);
    auto b = Vcam("B", {8, 0, 0});
    engine.Step(0.0f);
    // One second of the four has passed, so x is 8 / 4 = 2. The fixture's default, a cut, would
    // give 8.
    engine.StepFrames(4, 0.25f);
    EXPECT_NEAR(MainPosition().x, 2, 1e-3f);  // A to B: linear over 4 s
}

// Scaled time drives the fixed steps, so at a time scale of 0 the blend stands still while frames
// go on. Then 0.3 s hold about 15 steps of 0.02 s, which gives x = 3. One step moves x by 0.2, so
// the tolerance of 0.25 allows for one step more or less.
TEST_F(VcamTest, FixedStepBlendsAdvanceWithTheFixedStepsTime) {
    brain->defaultBlend = {BlendStyle::Linear, 1};
    brain->blendUpdateMethod = CameraBrain::BlendUpdateMethod::FixedUpdate;
    Vcam("A", {0, 0, 0});
    engine.Step(0.1f);
    Vcam("B", {10, 0, 0}, 20);
    engine.Step(0.0f);
    engine.time().timeScale = 0;  // frames go on, fixed steps do not
    engine.Step(0.25f);
    EXPECT_NEAR(MainPosition().x, 0, 1e-3f);
    engine.time().timeScale = 1;
    engine.Step(0.3f);
    EXPECT_NEAR(MainPosition().x, 3, 0.25f);  // whole fixed steps of 0.02 s
}

// The first update adds 0.5 * 100 * 0.1 = 5. From 175 an update of 0.2 s adds 10: with wrap 185
// becomes 185 - 360 = -175, without it the value is held at 180.
TEST_F(VcamTest, InputAxisMovesByInputTimesSpeedTimesDeltaAndWrapsOrClamps) {
    InputAxis axis;
    axis.inputAxisName = "Mouse X";
    axis.maxSpeed = 100;
    Engine::InputAxes::SetAxis("Mouse X", 0.5f);
    EXPECT_TRUE(axis.Update(0.1f));
    EXPECT_FLOAT_EQ(axis.Value, 5);
    axis.wrap = true;
    axis.Value = 175;
    axis.Update(0.2f);
    EXPECT_FLOAT_EQ(axis.Value, -175);
    axis.wrap = false;
    axis.Value = 175;
    axis.Update(0.2f);
    EXPECT_FLOAT_EQ(axis.Value, 180);
    // Non-finite input and negative delta times change nothing.
    Engine::InputAxes::SetAxis("Mouse X", std::nanf(""));
    // The NaN was refused on setting, so the axis still reads its last good value.
    EXPECT_FLOAT_EQ(Engine::InputAxes::GetAxis("Mouse X"), 0.5f);
    // A source of its own gets the infinity past SetAxis, so here it is the axis's Update that
    // must turn it down. It returns false and leaves the value alone.
    InputAxisSource::Set([](const std::string&) { return std::numeric_limits<float>::infinity(); }, this);
    EXPECT_FALSE(axis.Update(0.1f));
    EXPECT_FLOAT_EQ(axis.Value, 180);
    EXPECT_TRUE(InputAxisSource::Release(this));
    EXPECT_FALSE(axis.Update(-1.0f));
    EXPECT_EQ(Engine::InputAxes::GetAxis("Unset"), 0.0f);
}

// The two ints serve only as addresses that tell owners apart. While a source is set, its 7 hides
// the 2 set on the axis. A release with the wrong address returns false and changes nothing; the
// right one brings the 2 back.
TEST_F(VcamTest, InputAxisSourceIsReleasedOnlyByItsOwner) {
    int owner = 0, other = 0;
    Engine::InputAxes::SetAxis("Mouse Y", 2);
    InputAxisSource::Set([](const std::string& name) { return name == "Mouse Y" ? 7.0f : 0.0f; }, &owner);
    EXPECT_EQ(InputAxisSource::GetInputAxis("Mouse Y"), 7);
    EXPECT_FALSE(InputAxisSource::Release(&other));
    EXPECT_EQ(InputAxisSource::owner(), &owner);
    EXPECT_TRUE(InputAxisSource::Release(&owner));
    EXPECT_EQ(InputAxisSource::GetInputAxis("Mouse Y"), 2);
    EXPECT_EQ(InputAxisSource::owner(), nullptr);
}

// Each frame adds (delta - smoothed) * 0.2, starting from 0: 0.02, then 0.02 + 0.08 * 0.2 = 0.036,
// then 0.036 * 0.8 = 0.0288. A frame of zero length counts as well.
TEST_F(VcamTest, SmoothedDeltaTimeMovesAFifthOfTheWayEachFrame) {
    engine.Step(0.1f);
    EXPECT_NEAR(Engine::Time::smoothDeltaTime(), 0.02f, 1e-6f);
    engine.Step(0.1f);
    EXPECT_NEAR(Engine::Time::smoothDeltaTime(), 0.036f, 1e-6f);
    engine.Step(0.0f);
    EXPECT_NEAR(Engine::Time::smoothDeltaTime(), 0.0288f, 1e-6f);
}

// Notes each stage it hears after.
class StageRecorder : public CameraExtension {
public:
    std::vector<Stage> heard;
    void PostPipelineStageCallback(VirtualCameraBase&, Stage stage, CameraState&, float) override {
        heard.push_back(stage);
    }
};

// A yaw of 90 and a pitch of 30 degrees give a forward of (cos 30, -sin 30, 0). The camera has
// only an aim stage, yet the extension hears all four stages, once each and in order, for the
// single step.
TEST_F(VcamTest, PovAxesTurnTheCameraAndExtensionsHearEveryStage) {
    auto vcam = Vcam("Pov", {0, 1, 0});
    auto pov = vcam->gameObject()->AddComponent<PovAim>();
    auto recorder = vcam->gameObject()->AddComponent<StageRecorder>();
    pov->verticalAxis.Value = 30;
    pov->horizontalAxis.Value = 90;
    engine.Step(0.1f);
    const glm::vec3 forward = camera->gameObject()->transform().forward();
    EXPECT_NEAR(forward.x, std::cos(30 * Engine::Mathf::Deg2Rad), 1e-4f);
    EXPECT_NEAR(forward.y, -0.5f, 1e-4f);  // a positive vertical value looks down
    EXPECT_EQ(recorder->heard, (std::vector<Stage>{Stage::Body, Stage::Aim, Stage::Noise, Stage::Finalize}));
}

// The priorities rise from 10 to 20 to 30, so each new camera takes over by a cut while the
// earlier ones stay active. Framing looks along +z and keeps 4 from the target: 10 - 4 = 6.
TEST_F(VcamTest, FollowStagesKeepTheirCameraDistanceAndLookAtAims) {
    auto target = GameObject::Create("Target");
    target->transform().set_position({0, 0, 10});
    auto framing = Vcam("Framing", {0, 0, 0});
    framing->set_Follow(target->transform().shared());
    auto stage = framing->gameObject()->AddComponent<FramingFollow>();
    stage->cameraDistance = 4;
    engine.Step(0.1f);
    EXPECT_NEAR(MainPosition().z, 6, 1e-4f);

    auto third = Vcam("Third", {0, 0, 0}, 20);
    third->set_Follow(target->transform().shared());
    auto body = third->gameObject()->AddComponent<ThirdPersonFollow>();
    // With no shoulder offset and no arm, the distance to the target is the camera distance alone.
    body->shoulderOffset = {0, 0, 0};
    body->verticalArmLength = 0;
    body->cameraDistance = 3;
    engine.Step(0.1f);
    EXPECT_NEAR(glm::distance(MainPosition(), glm::vec3(0, 0, 10)), 3, 1e-4f);

    auto looker = Vcam("Looker", {10, 0, 10}, 30);
    looker->set_LookAt(target->transform().shared());
    looker->gameObject()->AddComponent<LookAtAim>();
    engine.Step(0.1f);
    const glm::vec3 forward = camera->gameObject()->transform().forward();
    EXPECT_NEAR(forward.x, -1, 1e-4f);
    // A target that is gone leaves the camera as it stands.
    Engine::DestroyImmediate(target);
    // The step has to run with the target destroyed; LookAt then gives null, not a stale
    // transform.
    engine.Step(0.1f);
    EXPECT_EQ(looker->LookAt(), nullptr);
}

// An orbit is a height and a radius. The axis value 1 picks the first, 0.5 the second and 0 the
// third. At 0.5 the camera stands 2 above the target and 3 away from it in the ground plane,
// whatever its heading.
TEST_F(VcamTest, FreeLookMovesBetweenItsThreeOrbits) {
    auto object = GameObject::Create("FreeLook");
    auto freeLook = object->AddComponent<FreeLookCamera>();
    freeLook->orbits = {{{4, 1}, {2, 3}, {0, 5}}};
    EXPECT_FLOAT_EQ(freeLook->OrbitAt(1).height, 4);
    EXPECT_FLOAT_EQ(freeLook->OrbitAt(0.5f).radius, 3);
    EXPECT_FLOAT_EQ(freeLook->OrbitAt(0).radius, 5);
    auto target = GameObject::Create("Target");
    freeLook->set_Follow(target->transform().shared());
    freeLook->yAxis.Value = 0.5f;
    freeLook->xAxis.Value = 0;
    engine.Step(0.1f);
    const glm::vec3 p = MainPosition();
    EXPECT_NEAR(p.y, 2, 1e-4f);
    EXPECT_NEAR(std::hypot(p.x, p.z), 3, 1e-4f);
}

}  // namespace
}  // namespace Tamsel::Vcam
