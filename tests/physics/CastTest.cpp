/*
 * Checks ray casts and box sweeps against box and sphere colliders, along with the layer names and
 * masks that filter them. Each test places colliders through the fixture's helpers, casts, mostly
 * along +z from the origin, and compares the reported distance with one worked out by hand from
 * position, size, rotation and scale. Parameter tables hold the single-shape cases; the separate
 * tests cover parents, result order, filters and unusable input. Casts that fill a caller's buffer
 * return the number of hits written, so entries past that count carry no meaning.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Rotation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace Tamsel::Physics {
namespace {
using Engine::GameObject;
using Engine::Ray;

class CastTest : public ::testing::Test {
protected:
    Engine::Engine engine;

    // Position and rotation are set before the collider is added, and size is the full edge
    // length, not the half extent. Callers may drop the returned pointer: the casts still find the
    // box. The default quaternion is the identity, as glm takes w first.
    std::shared_ptr<BoxCollider> Box(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1),
                                     glm::quat rotation = glm::quat(1, 0, 0, 0), int layer = 0) {
        auto object = GameObject::Create(name);
        object->transform().SetPositionAndRotation(position, rotation);
        object->set_layer(layer);
        auto box = object->AddComponent<BoxCollider>();
        box->size = size;
        return box;
    }
    std::shared_ptr<SphereCollider> Sphere(const std::string& name, glm::vec3 position, float radius) {
        auto object = GameObject::Create(name);
        object->transform().set_position(position);
        auto sphere = object->AddComponent<SphereCollider>();
        sphere->radius = radius;
        return sphere;
    }
};

// A ray along +z from the origin against one shape: the distance of the first touch.
struct RayCase {
    const char* name;
    glm::vec3 position;
    glm::vec3 size;
    glm::vec3 euler;
    glm::vec3 scale;
    bool hit;
    // Used only when hit is true; the misses in the table put 0 here.
    float distance;
};
void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }

class BoxRayTest : public CastTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(BoxRayTest, RayMeetsTheTransformedBoxExactly) {
    const auto& c = GetParam();
    auto box = Box("Box", c.position, c.size, Engine::Euler(c.euler));
    // Scale multiplies the collider's size along the box's own axes, before the rotation: size 2
    // with scale 2 gives a box 4 deep.
    box->gameObject()->transform().set_localScale(c.scale);
    RaycastHit hit;
    ASSERT_EQ(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit), c.hit);
    if (!c.hit) return;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    // The ray starts at the origin with a unit direction along z, so the touched z equals the
    // distance.
    EXPECT_NEAR(hit.point.z, c.distance, 1e-4f);
    EXPECT_EQ(hit.collider, box);
}

// The front face is the centre minus half the depth: 5 - 0.5 = 4.5, or 5 - 2 = 3 for the two deep
// boxes. In scaledAndTurnedReaches the length of 8 turns onto x and spans -2 to 6, crossing the
// ray, while the depth stays 1.
INSTANTIATE_TEST_SUITE_P(
    Shapes, BoxRayTest,
    ::testing::Values(RayCase{"unitBox", {0, 0, 5}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, true, 4.5f},
                      // Turned 45 degrees about y: the corner comes forward by sqrt(2)/2.
                      RayCase{"turnedBox", {0, 0, 5}, {1, 1, 1}, {0, 45, 0}, {1, 1, 1}, true, 5 - std::sqrt(0.5f)},
                      RayCase{"scaledDeep", {0, 0, 5}, {1, 1, 1}, {0, 0, 0}, {1, 1, 4}, true, 3.0f},
                      RayCase{"sizedDeep", {0, 0, 5}, {1, 1, 2}, {0, 0, 0}, {1, 1, 2}, true, 3.0f},
                      RayCase{"besideTheRay", {2, 0, 5}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, false, 0},
                      // Scaled wide in x and turned: its end reaches over the ray.
                      RayCase{"scaledAndTurnedReaches", {2, 0, 5}, {1, 1, 1}, {0, 90, 0}, {1, 1, 8}, true, 4.5f},
                      RayCase{"behindTheOrigin", {0, 0, -5}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, false, 0},
                      RayCase{"originInside", {0, 0, 0.2f}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, true, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CastTest, BoxUnderARotatedNonUniformlyScaledParentStaysExact) {
    auto parent = GameObject::Create("Parent");
    parent->transform().set_localScale({1, 1, 3});
    parent->transform().set_position({0, 0, 10});
    auto box = Box("Child", {0, 0, 0}, {1, 1, 1}, Engine::Euler(0, 90, 0));
    // With false the child keeps its local values and so moves to the parent's z = 10; keeping its
    // world place would leave it at the origin.
    box->gameObject()->transform().SetParent(parent, false);
    // The parent's z stretch acts on the child's turned box: 3 deep along world z.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    // 10 - 3 / 2 = 8.5. Applying the stretch along the child's own axes would lengthen world x
    // instead, giving 9.5 here and a hit for the ray at x = 0.6 below.
    EXPECT_NEAR(hit.distance, 8.5f, 1e-4f);
    // And still 1 wide along x.
    EXPECT_FALSE(Physics::Raycast(Ray({0.6f, 0, 0}, {0, 0, 1}), hit));
}

TEST_F(CastTest, SpheresGrowWithTheLargestScaleAndStartInsideHitsAtZero) {
    auto sphere = Sphere("Ball", {0, 0, 10}, 1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    // The sphere stays round and takes the largest axis: radius 1 * 3 reaches back to z = 7,
    // though the stretch is in y.
    sphere->gameObject()->transform().set_localScale({1, 3, 1});
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.distance, 7.0f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 9}, {1, 0, 0}), hit));
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_EQ(hit.point, glm::vec3(0, 0, 9));
    // The reach of 6.9 ends just short of the surface at 7.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 6.9f));
}

TEST_F(CastTest, HitsComeNearestFirstIntoTheCallersBufferWithinMaskAndReach) {
    Box("Far", {0, 0, 20});
    Box("Near", {0, 0, 5});
    Box("Middle", {0, 0, 10}, glm::vec3(1), glm::quat(1, 0, 0, 0), 9);
    auto off = Box("Off", {0, 0, 7});
    off->set_enabled(false);
    auto hidden = Box("Inactive", {0, 0, 8});
    hidden->gameObject()->SetActive(false);

    std::array<RaycastHit, 8> hits;
    const Ray ray({0, 0, 0}, {0, 0, 1});
    // The boxes are created out of order, so the order of the hits comes from the cast. The
    // disabled collider and the inactive object both lie on the ray and are left out.
    ASSERT_EQ(Physics::RaycastNonAlloc(ray, hits), 3);
    EXPECT_EQ(hits[0].gameObject()->name(), "Near");
    EXPECT_EQ(hits[1].gameObject()->name(), "Middle");
    EXPECT_EQ(hits[2].gameObject()->name(), "Far");
    // A buffer of two keeps the two nearest.
    EXPECT_EQ(Physics::RaycastNonAlloc(ray, std::span(hits.data(), 2)), 2);
    EXPECT_EQ(hits[1].gameObject()->name(), "Middle");
    // Layer 9 only; everything but layer 9; a short reach.
    ASSERT_EQ(Physics::RaycastNonAlloc(ray, hits, Physics::kInfinity, 1 << 9), 1);
    EXPECT_EQ(hits[0].gameObject()->name(), "Middle");
    EXPECT_EQ(Physics::RaycastNonAlloc(ray, hits, Physics::kInfinity, ~(1 << 9)), 2);
    // Near's front is at 4.5 and Middle's at 9.5, so a reach of 9.4 stops between them.
    EXPECT_EQ(Physics::RaycastNonAlloc(ray, hits, 9.4f), 1);
    // A destroyed collider is gone from the casts.
    Engine::DestroyImmediate(hits[0].collider->gameObject());
    // Emptied so that no entry still refers to the destroyed box; Middle and Far remain to be
    // found.
    hits = {};
    EXPECT_EQ(Physics::RaycastNonAlloc(ray, hits), 2);
}

TEST_F(CastTest, BadCastsFindNothing) {
    Box("Box", {0, 0, 5});
    std::array<RaycastHit, 4> hits;
    const float nan = std::nanf("");
    EXPECT_EQ(Physics::RaycastNonAlloc(Ray({nan, 0, 0}, {0, 0, 1}), hits), 0);
    EXPECT_EQ(Physics::RaycastNonAlloc(Ray({0, 0, 0}, {0, 0, 1}), hits, -1.0f), 0);
    EXPECT_EQ(Physics::RaycastNonAlloc(Ray({0, 0, 0}, {0, 0, 0}), hits), 0);
    EXPECT_EQ(Physics::BoxCastNonAlloc({0, 0, 0}, {nan, 1, 1}, {0, 0, 1}, hits), 0);
    EXPECT_EQ(Physics::RaycastNonAlloc(Ray({0, 0, 0}, {0, 0, 1}), std::span<RaycastHit>()), 0);
    // A flat box is never hit.
    auto flat = Box("Flat", {0, 0, 2}, {1, 1, 0});
    // The one hit is the box at 5, which also shows that the zeros above did not come from an
    // empty scene. The flat box at 2 would have added a second.
    EXPECT_EQ(Physics::RaycastNonAlloc(Ray({0, 0, 0}, {0, 0, 1}), hits), 1);
}

// A box of half extents (0.1, 0.5, 0.1) swept along +z from the origin.
struct SweepCase {
    const char* name;
    glm::vec3 position;
    glm::vec3 euler;
    bool hit;
    float distance;
};
void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.name; }

class BoxSweepTest : public CastTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(BoxSweepTest, SweptBoxTouchesWhereItsFaceMeetsTheShape) {
    const auto& c = GetParam();
    Box("Wall", c.position, glm::vec3(1), Engine::Euler(c.euler));
    std::array<RaycastHit, 4> hits;
    const int count =
        Physics::BoxCastNonAlloc({0, 0, 0}, {0.1f, 0.5f, 0.1f}, {0, 0, 1}, hits, glm::quat(1, 0, 0, 0), 10);
    ASSERT_EQ(count, c.hit ? 1 : 0);
    if (c.hit) {
        EXPECT_NEAR(hits[0].distance, c.distance, 1e-4f);
    }
}

// The swept box's top is at 0.5: the wall whose bottom is at 0.45 is touched, the one at 0.55 is
// not. In beyondReach contact would need 10.5 - 0.1 = 10.4, past the limit of 10.
INSTANTIATE_TEST_SUITE_P(Walls, BoxSweepTest,
                         ::testing::Values(SweepCase{"ahead", {0, 0, 5}, {0, 0, 0}, true, 4.4f},
                                           // The ray would pass it; the box's half height 0.5 still reaches it.
                                           SweepCase{"grazedAbove", {0, 0.95f, 5}, {0, 0, 0}, true, 4.4f},
                                           SweepCase{"passedAbove", {0, 1.05f, 5}, {0, 0, 0}, false, 0},
                                           SweepCase{"turned", {0, 0, 5}, {0, 45, 0}, true, 5 - std::sqrt(0.5f) - 0.1f},
                                           SweepCase{"beyondReach", {0, 0, 11}, {0, 0, 0}, false, 0},
                                           SweepCase{"overlapAtStart", {0, 0, 0.5f}, {0, 0, 0}, true, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CastTest, BoxCastAgainstASphereAndWithoutADirection) {
    Sphere("Ball", {0, 0.5f, 5}, 0.5f);
    std::array<RaycastHit, 4> hits;
    // The ball sits level with the swept box: its front face (0.1 ahead) meets the ball at z 4.5.
    ASSERT_EQ(Physics::BoxCastNonAlloc({0, 0, 0}, {0.1f, 0.5f, 0.1f}, {0, 0, 1}, hits), 1);
    EXPECT_NEAR(hits[0].distance, 4.4f, 1e-4f);
    // A zero direction finds only what overlaps the box where it stands.
    EXPECT_EQ(Physics::BoxCastNonAlloc({0, 0, 5}, {0.1f, 0.1f, 0.1f}, {0, 0, 0}, hits), 1);
    // This box ends at z = 3.1, well before the ball's front at 4.5.
    EXPECT_EQ(Physics::BoxCastNonAlloc({0, 0, 3}, {0.1f, 0.1f, 0.1f}, {0, 0, 0}, hits), 0);
}

TEST(LayerMaskTest, NamesMasksAndUnknownLayers) {
    using namespace Engine::LayerMask;
    EXPECT_EQ(NameToLayer("Default"), 0);
    EXPECT_EQ(NameToLayer("UI"), 5);
    EXPECT_EQ(NameToLayer("UI_3D"), 8);
    EXPECT_EQ(NameToLayer("Environment"), 9);
    EXPECT_EQ(NameToLayer("Env_Reflection"), 10);
    EXPECT_EQ(NameToLayer("NoSuchLayer"), -1);
    // An unknown name adds no bit. Its index of -1 must not reach the shift, since shifting by a
    // negative count is undefined in C++.
    EXPECT_EQ(GetMask({"Environment", "Env_Reflection", "NoSuchLayer"}), (1 << 9) | (1 << 10));
    EXPECT_EQ(LayerToName(5), "UI");
    EXPECT_EQ(LayerToName(40), "");
}

}  // namespace
}  // namespace Tamsel::Physics
