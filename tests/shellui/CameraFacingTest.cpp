// The camera-facing label and the element that follows a 3-D object: their maths as tables
// (depth, scale, raise and facing; screen points for cameras placed and turned), the raise of
// one frame read back by the next, and what they do without a camera.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/UIObjects.h"
#include "platform/ui/UIRect.h"
#include "shell/ui/TowardCamera.h"
#include "shell/ui/UIMountSceneGo.h"
#include "tests/events/ConsoleCapture.h"

namespace {

namespace Engine = Tamsel::Engine;
namespace Render = Tamsel::Render;
namespace UI = Tamsel::UI;
using Tamsel::TowardCamera;
using Tamsel::UIMountSceneGo;

// Bounds the length of the difference, not each component, so small errors on several axes add up.
// A NaN in the result fails too, since no comparison with it is true.
void ExpectNear(const glm::vec3& got, const glm::vec3& expected, float tolerance, const std::string& what) {
    EXPECT_LT(glm::length(got - expected), tolerance)
        << what << ": got (" << got.x << ", " << got.y << ", " << got.z << "), expected (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

// Holds an engine for each test and builds cameras on demand, so a test can also run with none.
class CameraFacingTest : public ::testing::Test {
protected:
    // Fixes the aspect ratio and the pixel range that the expected screen points are worked out
    // from.
    void SetUp() override { Render::Screen::SetResolution(720, 1280); }
    // With main false the tag is left off, so the camera is reached only by handing it over, not
    // by looking for the main camera.
    std::shared_ptr<Engine::GameObject> Camera(const glm::vec3& position, const glm::vec3& euler, bool main = true) {
        auto go = Engine::GameObject::Create("Camera");
        if (main) go->set_tag("MainCamera");
        go->transform().set_position(position);
        go->transform().set_eulerAngles(euler);
        go->AddComponent<Render::Camera>();
        return go;
    }
    void Frame() { engine.Step(1.0f / 30); }

    Engine::Engine engine;
};

TEST_F(CameraFacingTest, LabelScalesWithItsDepthAndRisesAboveItsBase) {
    struct Case {
        const char* name;
        glm::vec3 cameraPosition, cameraEuler, label;
        glm::vec3 scale, position, forward;
    };
    // Depth is measured along the camera's view axis, not as a distance: the label at (3, -2, 4)
    // has depth 4, although it is about 5.39 away. Behind the camera the depth is negative, so
    // scale and raise change sign. The expected forward is the camera's own forward reversed, even
    // for a label off to the side.
    const Case cases[] = {
        {"10 ahead", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {2, 2, 1}, {0, 0.3f, 10}, {0, 0, -1}},
        {"camera behind the origin", {0, 0, -5}, {0, 0, 0}, {0, 0, 5}, {2, 2, 1}, {0, 0.3f, 5}, {0, 0, -1}},
        {"camera turned right", {0, 0, 0}, {0, 90, 0}, {5, 0, 0}, {1, 1, 1}, {5, 0.15f, 0}, {-1, 0, 0}},
        {"off to the side", {0, 0, 0}, {0, 0, 0}, {3, -2, 4}, {0.8f, 0.8f, 1}, {3, -1.88f, 4}, {0, 0, -1}},
        {"behind the camera", {0, 0, 0}, {0, 0, 0}, {0, 0, -10}, {-2, -2, 1}, {0, -0.3f, -10}, {0, 0, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto camera = Camera(c.cameraPosition, c.cameraEuler);
        auto label = Engine::GameObject::Create("Label");
        label->transform().set_position(c.label);
        auto toward = label->AddComponent<TowardCamera>();
        // The component takes its base position when it is added, so the object has to be placed
        // before AddComponent.
        ExpectNear(toward->position, c.label, 1e-5f, "base taken at creation");
        toward->SetCamera(camera->transform().shared());
        Frame();
        ExpectNear(label->transform().localScale(), c.scale, 1e-4f, "scale");
        ExpectNear(label->transform().position(), c.position, 1e-4f, "position");
        ExpectNear(label->transform().forward(), c.forward, 1e-4f, "forward");
        // Both objects go before the next row, so that only one camera carries the MainCamera tag
        // at a time.
        engine.DestroyImmediate(camera);
        engine.DestroyImmediate(label);
        Frame();
    }
}

// The depth comes from where the label stands now, the raise is added to the fixed base. Frame
// one: depth 10, scale 2, y 10.3. Frame two: depth 10.3, scale 2.06, raise 0.309, y 10.309. Were
// the raise added to the current position, y would be 10.609 and the label would climb on every
// frame.
TEST_F(CameraFacingTest, TheNextDepthIncludesThePreviousRaise) {
    // A camera looking straight up: the raise moves the label deeper.
    auto camera = Camera({0, 0, 0}, {-90, 0, 0});
    auto label = Engine::GameObject::Create("Label");
    label->transform().set_position({0, 10, 0});
    auto toward = label->AddComponent<TowardCamera>();
    Frame();  // without a camera nothing moves
    ExpectNear(label->transform().position(), {0, 10, 0}, 1e-5f, "no camera");
    ExpectNear(label->transform().localScale(), {1, 1, 1}, 1e-5f, "no camera");
    toward->SetCamera(camera->transform().shared());
    Frame();
    ExpectNear(label->transform().localScale(), {2, 2, 1}, 1e-4f, "first frame");
    // The raise runs along world y even though this camera's view axis is y as well; along the
    // camera's own up it would leave y at 10.
    ExpectNear(label->transform().position(), {0, 10.3f, 0}, 1e-4f, "first frame");
    Frame();
    ExpectNear(label->transform().localScale(), {2.06f, 2.06f, 1}, 1e-4f, "second frame");
    ExpectNear(label->transform().position(), {0, 10.309f, 0}, 1e-4f, "second frame");
    // A new base position: the label moves there on the next frame.
    toward->InitPosition({1, 0, 0});
    Frame();
    // Only x is checked: the y of this frame still depends on the depth the label had before the
    // move.
    EXPECT_NEAR(label->transform().position().x, 1.0f, 1e-5f);
}

// Screen points are in pixels from the bottom-left corner, and z carries the depth in world units.
TEST_F(CameraFacingTest, ScreenPointsOfWorldPositions) {
    struct Case {
        const char* name;
        glm::vec3 cameraPosition, cameraEuler, world;
        glm::vec3 screen;
    };
    // fov 60 on 720 x 1280: at depth 10 the screen's top edge lies tan(30°)·10 above the axis.
    const float halfHeight = 10.0f * std::tan(glm::radians(30.0f));
    // The field of view is vertical, so the half width follows from the aspect ratio: 5.774 * 720
    // / 1280 is about 3.248.
    const float halfWidth = halfHeight * 720.0f / 1280.0f;
    // Half extents at depth 10 land exactly on the screen's edges. A yaw of -90 looks along
    // negative x, which puts (-4, 0, 0) at the centre with depth 4. The point behind the camera
    // keeps its negative depth, which is how a caller can tell it from one in front.
    const Case cases[] = {
        {"centre", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {360, 640, 10}},
        {"top edge", {0, 0, 0}, {0, 0, 0}, {0, halfHeight, 10}, {360, 1280, 10}},
        {"bottom-left corner", {0, 0, 0}, {0, 0, 0}, {-halfWidth, -halfHeight, 10}, {0, 0, 10}},
        {"camera moved back", {0, 1, -5}, {0, 0, 0}, {0, 1, 5}, {360, 640, 10}},
        {"camera turned left", {0, 0, 0}, {0, -90, 0}, {-4, 0, 0}, {360, 640, 4}},
        {"behind the camera", {0, 0, 0}, {0, 0, 0}, {0, 0, -10}, {360, 640, -10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The camera is left untagged because WorldToScreenPoint takes it as an argument and needs
        // no main camera.
        auto camera = Camera(c.cameraPosition, c.cameraEuler, false);
        ExpectNear(UIMountSceneGo::WorldToScreenPoint(*camera->GetComponent<Render::Camera>(), c.world), c.screen,
                   1e-2f, "screen point");
        engine.DestroyImmediate(camera);
    }
}

// The main camera is found by the component itself, the object to follow is handed over; the
// element moves only once it has both.
TEST_F(CameraFacingTest, ElementFollowsItsObjectInTheMainCamera) {
    auto camera = Camera({0, 0, 0}, {0, 0, 0});
    auto canvas = UI::CreateCanvas("Canvas", {720, 1280});
    auto element = UI::CreateUIObject("Tag", canvas, {{0, 0}, {40, 20}, {0.5f, 0}, {0.5f, 0.5f}});
    auto follow = element->AddComponent<UIMountSceneGo>();
    auto target = Engine::GameObject::Create("Target");
    target->transform().set_position({0, 0, 10});
    Frame();  // no object to follow yet: the element stays
    // The camera is looked up even while there is nothing to follow.
    EXPECT_EQ(follow->cam, camera->GetComponent<Render::Camera>());
    auto rect = element->GetComponent<UI::UIRect>();
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(0, 0));
    follow->SetMountGo(target->transform().shared());
    Frame();
    // The pivot (bottom centre) sits on the target's screen point.
    const auto placed = rect->screenRect();
    // screenRect starts at the left edge and the element is 40 wide, so adding 20 gives the x of
    // its pivot. The pivot is at the bottom, so y needs no correction.
    EXPECT_NEAR(placed.x + 20, 360, 1e-2f);
    EXPECT_NEAR(placed.y, 640, 1e-2f);
    // The transform holds the target's depth in z beside the pixel position.
    ExpectNear(element->transform().position(), {360, 640, 10}, 1e-2f, "transform");
    // Half of the distance to the top edge at depth 10, so the point rises by half of 640 pixels:
    // 640 + 320 = 960.
    target->transform().set_position({0, 10.0f * std::tan(glm::radians(30.0f)) / 2, 10});
    Frame();
    EXPECT_NEAR(rect->screenRect().y, 960, 1e-2f);
}

// Two frames run without a camera and the error count must still be 1, so the message is not
// repeated on each frame.
TEST_F(CameraFacingTest, WithoutAMainCameraTheElementStaysAndOneErrorIsLogged) {
    Tamsel::Testing::ConsoleCapture console;
    auto element = Engine::GameObject::Create("Tag");
    auto follow = element->AddComponent<UIMountSceneGo>();
    auto target = Engine::GameObject::Create("Target");
    follow->SetMountGo(target->transform().shared());
    Frame();
    Frame();
    EXPECT_EQ(follow->cam, nullptr);
    EXPECT_EQ(element->transform().position(), glm::vec3(0));
    EXPECT_EQ(
        console.Count(Engine::LogType::Error, "UIMountSceneGo: there is no main camera; the element stays where it is"),
        1);
}

}  // namespace
