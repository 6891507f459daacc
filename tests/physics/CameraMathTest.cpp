/*
 * Checks how the camera maps between world and screen, and which boxes its view volume meets. One
 * fixture builds a perspective camera at the origin looking along +z; the tests move it, turn it
 * or make it orthographic, then project points or cast rays back. The frustum cases inherit the
 * same fixture, so a change to its field of view or clip planes shifts their expected answers too.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Rotation.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/Screen.h"

namespace Tamsel::Render {
namespace {

class CameraMathTest : public ::testing::Test {
protected:
    // At 90 degrees the half height equals the depth (tan 45 = 1): at depth 10 the view reaches 10
    // up and 10 * aspect sideways.
    CameraMathTest() {
        object = Engine::GameObject::Create("Camera");
        camera = object->AddComponent<Camera>();
        camera->fieldOfView = 90;
        camera->nearClipPlane = 1;
        camera->farClipPlane = 100;
    }
    float W() const { return static_cast<float>(Screen::width()); }
    float H() const { return static_cast<float>(Screen::height()); }

    // Declared first, so it exists before the constructor body creates the object and is destroyed
    // after both pointers below are released.
    Engine::Engine engine;
    std::shared_ptr<Engine::GameObject> object;
    std::shared_ptr<Camera> camera;
};

void ExpectNear(const glm::vec3& got, const glm::vec3& want, float tolerance = 1e-2f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST_F(CameraMathTest, WorldToScreenCountsPixelsFromTheBottomLeftAndDepthAlongForward) {
    const float aspect = W() / H();
    ExpectNear(camera->WorldToScreenPoint({0, 0, 10}), {W() / 2, H() / 2, 10});
    // At depth 10 a 90 degree view is 20 high: half-way up and right of the centre.
    ExpectNear(camera->WorldToScreenPoint({5 * aspect, 5, 10}), {W() * 0.75f, H() * 0.75f, 10});
    ExpectNear(camera->WorldToScreenPoint({-10 * aspect, -10, 10}), {0, 0, 10});
    // Turned and moved: the view follows the object.
    object->transform().SetPositionAndRotation({5, 0, 0}, Engine::Euler(0, 90, 0));
    // Turned 90 degrees about y, the camera looks along +x: from x = 5, the point at x = 15 is 10
    // ahead and centred.
    ExpectNear(camera->WorldToScreenPoint({15, 0, 0}), {W() / 2, H() / 2, 10});
    // The world-to-camera matrix looks down -z.
    const glm::vec4 view = camera->worldToCameraMatrix() * glm::vec4(15, 0, 0, 1);
    EXPECT_NEAR(view.z, -10, 1e-4f);
}

TEST_F(CameraMathTest, ScreenPointToRayStartsOnTheNearPlaneAndRoundTrips) {
    object->transform().SetPositionAndRotation({1, 2, 3}, Engine::Euler(10, 30, 0));
    const glm::vec3 world(4, 1, 20);
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    const Engine::Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
    const glm::vec3 toWorld = glm::normalize(world - ray.origin);
    ExpectNear(ray.direction, toWorld, 1e-4f);
    const glm::vec3 forward = object->transform().forward();
    EXPECT_NEAR(glm::dot(ray.origin - glm::vec3(1, 2, 3), forward), camera->nearClipPlane, 1e-4f);
    // The z of the screen point still holds the depth from WorldToScreenPoint, which picks the one
    // point along the ray.
    ExpectNear(camera->ScreenToWorldPoint(screen), world, 1e-2f);
}

TEST_F(CameraMathTest, OrthographicRaysAreParallelAndAspectCanBeSet) {
    camera->orthographic = true;
    camera->orthographicSize = 5;
    const Engine::Ray a = camera->ScreenPointToRay({0, 0}), b = camera->ScreenPointToRay({W(), H()});
    ExpectNear(a.direction, {0, 0, 1});
    ExpectNear(b.direction, {0, 0, 1});
    // orthographicSize is half the view height, so the bottom and top rays start 2 * 5 = 10 apart.
    EXPECT_NEAR(b.origin.y - a.origin.y, 10, 1e-4f);
    camera->set_aspect(2);
    EXPECT_EQ(camera->aspect(), 2);
    // NaN and negative ratios are ignored, leaving the 2 set before.
    camera->set_aspect(std::nanf(""));
    camera->set_aspect(-1);
    EXPECT_EQ(camera->aspect(), 2);
    camera->ResetAspect();
    EXPECT_FLOAT_EQ(camera->aspect(), W() / H());
}

struct BoxCase {
    const char* name;
    glm::vec3 centre;
    glm::vec3 extents;
    bool inside;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BoxCase.
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class FrustumTest : public CameraMathTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(FrustumTest, BoxMeetsTheViewVolume) {
    const auto& c = GetParam();
    EXPECT_EQ(TestPlanesAABB(CalculateFrustumPlanes(*camera), Engine::Bounds{c.centre, c.extents}), c.inside);
}

// Clip planes at 1 and 100 decide the depth cases: the front face at 101 is too far, the back face
// at 0.7 too near, while the box around the camera reaches z = 5.
INSTANTIATE_TEST_SUITE_P(Boxes, FrustumTest,
                         ::testing::Values(BoxCase{"ahead", {0, 0, 10}, {1, 1, 1}, true},
                                           BoxCase{"behind", {0, 0, -10}, {1, 1, 1}, false},
                                           BoxCase{"farOffToTheSide", {40, 0, 10}, {1, 1, 1}, false},
                                           BoxCase{"straddlingTheEdge", {6, 0, 10}, {1, 1, 1}, true},
                                           BoxCase{"pastTheFarPlane", {0, 0, 102}, {1, 1, 1}, false},
                                           BoxCase{"beforeTheNearPlane", {0, 0, 0.2f}, {0.5f, 0.5f, 0.5f}, false},
                                           BoxCase{"aroundTheCamera", {0, 0, 0}, {5, 5, 5}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Tamsel::Render
