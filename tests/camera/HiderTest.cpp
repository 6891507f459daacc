/*
 * Runs the occluder hider in a small scene: a camera left at its default position, roles ahead of
 * it along z and thin walls in between. Tests choose an aim with StartCulling or
 * StartCullingGroup, step the engine, then look at the aim points or at the walls' renderers.
 * Group mode takes its roles from a static list that outlives a test, so the fixture empties it at
 * both ends. After the first check a further one needs a moved camera as well as an elapsed
 * interval, hence the nudges between steps.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LayerMask.h"
#include "platform/mesh/Renderer.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "room/camera/CinemachineHideCullingObjects.h"

namespace Tamsel {
namespace {
using Engine::GameObject;

class HiderTest : public ::testing::Test {
protected:
    // The members, the engine first, are built before this body runs, so objects can be created
    // here. The engine is also the last member destroyed.
    HiderTest() {
        Hider::ShouldCullOffTransforms().clear();
        auto main = GameObject::Create("Main Camera");
        main->set_tag("MainCamera");
        camera = main->AddComponent<Render::Camera>();
        camera->fieldOfView = 60;
        hider = GameObject::Create("Rig")->AddComponent<Hider>();
        // Steps of 0.2 s in the tests are longer than this interval, so one such step is enough
        // for a check to fall due.
        hider->updateInterval = 0.1f;
    }
    ~HiderTest() override { Hider::ShouldCullOffTransforms().clear(); }
    using Hider = CinemachineHideCullingObjects;

    std::shared_ptr<GameObject> Role(const std::string& name, glm::vec3 position) {
        auto role = GameObject::Create(name);
        role->transform().set_position(position);
        return role;
    }
    // A wall across the view at depth z (on "Environment" unless told), with a renderer on
    // itself and one on a child.
    std::shared_ptr<Physics::BoxCollider> Wall(const std::string& name, float z,
                                               const std::string& layer = "Environment", float x = 0) {
        auto wall = GameObject::Create(name);
        wall->set_layer(Engine::LayerMask::NameToLayer(layer));
        wall->transform().set_position({x, 0, z});
        auto box = wall->AddComponent<Physics::BoxCollider>();
        // Only 0.2 wide, so a wall moved to x = 5 is well clear of a line of sight running along
        // z.
        box->size = {0.2f, 0.2f, 0.05f};
        wall->AddComponent<Engine::MeshRenderer>();
        auto child = GameObject::Create(name + "/Trim");
        child->transform().SetParent(wall, false);
        child->AddComponent<Engine::MeshRenderer>();
        return box;
    }
    // True only when the wall's own renderer and those below it are all on. One that is off makes
    // it false, including one a test adds under the wall later.
    static bool Shown(const std::shared_ptr<Physics::BoxCollider>& wall) {
        for (const auto& r : wall->gameObject()->GetComponentsInChildren<Engine::Renderer>()) {
            if (!r->enabled()) return false;
        }
        return true;
    }
    // Moves the camera by a millimetre: enough to count as movement, too little to change which
    // walls are hit.
    void Nudge() {
        auto& t = camera->gameObject()->transform();
        t.set_position(t.position() + glm::vec3(0, 0, 0.001f));
    }

    Engine::Engine engine;
    std::shared_ptr<Render::Camera> camera;
    std::shared_ptr<Hider> hider;
};

// Role positions and the roles expected as aims, the farthest before the nearest.
struct AimCase {
    const char* name;
    std::vector<glm::vec3> roles;
    std::vector<int> expected;  // indices into roles
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
// bytes.
void PrintTo(const AimCase& c, std::ostream* os) { *os << c.name; }

class GroupAimTest : public HiderTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(GroupAimTest, GroupModeAimsAtTheFarthestAndTheNearestRoleInView) {
    const auto& c = GetParam();
    std::vector<std::shared_ptr<GameObject>> roles;
    for (size_t i = 0; i < c.roles.size(); ++i) {
        roles.push_back(Role("Role" + std::to_string(i), c.roles[i]));
        Hider::ShouldCullOffTransforms().push_back(roles.back()->transform().shared());
    }
    hider->StartCullingGroup();
    engine.Step(0.2f);
    std::vector<glm::vec3> expected;
    for (int i : c.expected) expected.push_back(c.roles[static_cast<size_t>(i)]);
    // Compares whole vectors, so the order counts too. In "fourNineOne" role 1 (9) comes first as
    // the farthest and role 2 (1) second as the nearest; role 0 is left out.
    EXPECT_EQ(hider->CurrentAimPoints(), expected);
}

// When the farthest and the nearest are the same role, or two roles tie, one aim is expected
// instead of two. In "equalDistances" both squared distances are 26 and the first role in the list
// wins.
INSTANTIATE_TEST_SUITE_P(Roles, GroupAimTest,
                         ::testing::Values(
                             // Squared distances 4, 9 and 1.
                             AimCase{"fourNineOne", {{0, 0, 2}, {0, 0, 3}, {0, 0, 1}}, {1, 2}},
                             AimCase{"equalDistances", {{1, 0, 5}, {-1, 0, 5}}, {0}},
                             AimCase{"oneInView", {{0, 0, 5}, {0, 0, -5}}, {0}},
                             AimCase{"noneInView", {{0, 0, -5}, {100, 0, 5}}, {}},
                             // A role half out of view still counts by its box.
                             AimCase{"boxAtTheEdge", {{2.0f, 0, 5}}, {0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HiderTest, DestroyedRolesAreSkipped) {
    auto gone = Role("Gone", {0, 0, 9});
    auto stays = Role("Stays", {0, 0, 4});
    Hider::ShouldCullOffTransforms() = {gone->transform().shared(), stays->transform().shared()};
    // At z = 9 this role would have been the farthest aim; its transform is still in the list when
    // the check runs.
    Engine::DestroyImmediate(gone);
    hider->StartCullingGroup();
    engine.Step(0.2f);
    EXPECT_EQ(hider->CurrentAimPoints(), (std::vector<glm::vec3>{{0, 0, 4}}));
}

TEST_F(HiderTest, WallIsHiddenWhileHitAndShownOnceNotAndOnlyEnvironmentLayersCount) {
    auto role = Role("Role", {0, 0, 10});
    auto wall = Wall("Wall", 5);
    auto reflection = Wall("Mirror", 6, "Env_Reflection");
    auto plain = Wall("Plain", 7, "Default");
    hider->StartCulling(role);
    engine.Step(0.2f);
    EXPECT_FALSE(Shown(wall));
    EXPECT_FALSE(Shown(reflection));
    EXPECT_TRUE(Shown(plain));
    // Out of the line to the role, while the mirror at z = 6 is still in it. The next check must
    // give back one wall and keep the other.
    wall->gameObject()->transform().set_position({5, 0, 5});
    Nudge();
    engine.Step(0.2f);
    EXPECT_TRUE(Shown(wall));
    EXPECT_FALSE(Shown(reflection));
    EXPECT_EQ(hider->cullingObjects.size(), 1u);
}

TEST_F(HiderTest, StillCameraChecksNothingUntilItMovesAndIntervalsAreKept) {
    auto role = Role("Role", {0, 0, 10});
    hider->StartCulling(role);
    engine.Step(0.2f);
    auto wall = Wall("Wall", 5);
    Nudge();
    engine.Step(0.05f);  // 0.05 s after the last check: too soon
    EXPECT_TRUE(Shown(wall));
    // 0.05 + 0.06 = 0.11 s since the last check, past the interval of 0.1 s, so the earlier nudge
    // now takes effect.
    engine.Step(0.06f);
    EXPECT_FALSE(Shown(wall));
    wall->gameObject()->transform().set_position({5, 0, 5});
    engine.StepFrames(5, 0.2f);
    EXPECT_FALSE(Shown(wall));  // the scenery moved; the camera did not
    Nudge();
    engine.Step(0.2f);
    EXPECT_TRUE(Shown(wall));
}

TEST_F(HiderTest, AtMostTwentyWallsPerSweepAndAimlessChecksChangeNothing) {
    auto role = Role("Role", {0, 0, 30});
    std::vector<std::shared_ptr<Physics::BoxCollider>> walls;
    // Depths 1 to 25, all in front of the role at 30. With twenty kept, walls 0 to 19 (depths 1 to
    // 20) are hidden and wall 20 at depth 21 stays.
    for (int i = 0; i < 25; ++i) walls.push_back(Wall("Wall" + std::to_string(i), 1.0f + static_cast<float>(i)));
    hider->StartCulling(role);
    engine.Step(0.2f);
    EXPECT_EQ(hider->cullingObjects.size(), 20u);
    EXPECT_FALSE(Shown(walls[19]));
    EXPECT_TRUE(Shown(walls[20]));  // the nearest twenty
    // Aimed at nothing, or in a group with no role in view: the hidden set stays.
    hider->StartCulling(nullptr);
    // Without the nudge the count would stay at 20 merely because no check was due.
    Nudge();
    engine.Step(0.2f);
    EXPECT_EQ(hider->cullingObjects.size(), 20u);
    // The static list is empty here, since the role was never added to it, so group mode has
    // nothing to aim at.
    hider->StartCullingGroup();
    Nudge();
    engine.Step(0.2f);
    EXPECT_EQ(hider->cullingObjects.size(), 20u);
}

TEST_F(HiderTest, StopCullingSwitchesOnEveryStoredRendererAndDestroyedOnesAreSkipped) {
    auto role = Role("Role", {0, 0, 10});
    auto wall = Wall("Wall", 5);
    auto other = Wall("Other", 6);
    hider->StartCulling(role);
    engine.Step(0.2f);
    ASSERT_FALSE(Shown(wall));
    // Added under the wall after it was hidden: not the hider's to switch.
    auto late = GameObject::Create("Late");
    late->transform().SetParent(wall->gameObject(), false);
    auto lateRenderer = late->AddComponent<Engine::MeshRenderer>();
    lateRenderer->set_enabled(false);
    // Destroyed while the hider still stores its renderers, so StopCulling meets entries whose
    // objects are gone.
    Engine::DestroyImmediate(other->gameObject());
    hider->StopCulling();
    EXPECT_TRUE(Shown(wall) || !lateRenderer->enabled());
    EXPECT_FALSE(lateRenderer->enabled());
    // Read directly, because Shown(wall) also counts the late renderer, which stays off.
    EXPECT_TRUE(wall->gameObject()->GetComponent<Engine::MeshRenderer>()->enabled());
    EXPECT_TRUE(hider->cullingObjects.empty());
    EXPECT_FALSE(hider->isCulling);
}

TEST_F(HiderTest, StopCullingAlsoSwitchesOnRenderersOthersSwitchedOff) {
    auto role = Role("Role", {0, 0, 10});
    auto wall = Wall("Wall", 5);
    hider->StartCulling(role);
    engine.Step(0.2f);
    hider->StopCulling();
    EXPECT_TRUE(Shown(wall));
    hider->StartCulling(role);
    // The camera stands where the first round left it, so it has to move for the second round to
    // check.
    Nudge();
    engine.Step(0.2f);
    ASSERT_FALSE(Shown(wall));
    // StopCulling keeps no record of who switched a renderer off: whatever it stored ends up
    // enabled.
    wall->gameObject()->GetComponent<Engine::MeshRenderer>()->set_enabled(false);  // someone else
    hider->StopCulling();
    EXPECT_TRUE(Shown(wall));
}

}  // namespace
}  // namespace Tamsel
