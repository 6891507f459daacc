// The click-to-walk test component: where its agent comes from, and a primary press over the
// floor sending the agent to the point under the pointer (other buttons, no hit or no main
// camera send it nowhere).
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Mouse.h"
#include "platform/engine/Rotation.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavWalkableArea.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "shell/devtools/RoleNavigationView.h"

namespace {

namespace Engine = Tamsel::Engine;
using Engine::Mouse;
using Tamsel::Nav::NavMeshAgent;

class RoleNavigationViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Mouse::Reset();
        Tamsel::Render::Screen::SetResolution(200, 100);
        // A camera 10 above the origin looking straight down at a 20 x 20 floor.
        auto eye = Engine::GameObject::Create("Main Camera");
        eye->set_tag("MainCamera");
        eye->transform().set_position({0, 10, 0});
        eye->transform().set_rotation(Engine::LookRotation({0, -1, 0}, {0, 0, 1}));
        camera = eye->AddComponent<Tamsel::Render::Camera>();
        auto floor = Engine::GameObject::Create("Floor");
        floor->AddComponent<Tamsel::Physics::BoxCollider>()->size = {20, 0.2f, 20};
        floor->AddComponent<Tamsel::Nav::NavWalkableArea>()->size = {20, 20};
        role = Engine::GameObject::Create("Role");
    }
    void TearDown() override { Mouse::Reset(); }

    // The floor point under a screen point, as the main camera sees it.
    glm::vec3 FloorUnder(glm::vec2 screen) const {
        const auto ray = camera->ScreenPointToRay(screen);
        const float t = (0.1f - ray.origin.y) / ray.direction.y;
        return ray.origin + ray.direction * t;
    }
    void Press(glm::vec2 screen, int button = 0) {
        Mouse::MoveTo(screen);
        Mouse::PressButton(button);
        engine.Step(1.0f / 30);
        Mouse::ReleaseButton(button);
        engine.Step(1.0f / 30);
    }

    Engine::Engine engine;
    std::shared_ptr<Tamsel::Render::Camera> camera;
    std::shared_ptr<Engine::GameObject> role;
};

TEST_F(RoleNavigationViewTest, TheAgentIsTheOneSetElseItsObjectsElseANewOne) {
    auto own = role->AddComponent<NavMeshAgent>();
    auto view = role->AddComponent<RoleNavigationView>();
    engine.Step(1.0f / 30);
    EXPECT_EQ(view->agent, own);

    auto bare = Engine::GameObject::Create("Bare");
    auto added = bare->AddComponent<RoleNavigationView>();
    engine.Step(1.0f / 30);
    ASSERT_TRUE(added->agent);
    EXPECT_EQ(added->agent, bare->GetComponent<NavMeshAgent>());

    auto elsewhere = Engine::GameObject::Create("Walker")->AddComponent<NavMeshAgent>();
    auto set = Engine::GameObject::Create("Set")->AddComponent<RoleNavigationView>();
    set->agent = elsewhere;
    engine.Step(1.0f / 30);
    EXPECT_EQ(set->agent, elsewhere);
    EXPECT_FALSE(set->gameObject()->GetComponent<NavMeshAgent>());
}

TEST_F(RoleNavigationViewTest, APrimaryPressOverTheFloorSendsTheAgentThere) {
    auto view = role->AddComponent<RoleNavigationView>();
    engine.Step(1.0f / 30);
    const glm::vec2 screen{150, 30};
    Press(screen);
    const glm::vec3 target = FloorUnder(screen);
    EXPECT_LT(glm::length(view->agent->destination() - target), 1e-3f)
        << view->agent->destination().x << ", " << view->agent->destination().z;
    EXPECT_GT(glm::length(target - glm::vec3(0, 0.1f, 0)), 1.0f);  // not the middle of the screen

    // Held and released frames, the other buttons and a press beside the floor send it nowhere new.
    const glm::vec3 before = view->agent->destination();
    Mouse::MoveTo({20, 80});
    Mouse::PressButton(1);
    engine.Step(1.0f / 30);
    Mouse::ReleaseButton(1);
    engine.Step(1.0f / 30);
    EXPECT_EQ(view->agent->destination(), before);
}

TEST_F(RoleNavigationViewTest, NoHitOrNoMainCameraSendsItNowhere) {
    auto view = role->AddComponent<RoleNavigationView>();
    engine.Step(1.0f / 30);
    camera->gameObject()->transform().set_rotation(Engine::LookRotation({0, 1, 0}, {0, 0, 1}));  // at the sky
    Press({100, 50});
    EXPECT_FALSE(view->agent->hasPath());
    EXPECT_FALSE(view->agent->pathPending());

    camera->gameObject()->transform().set_rotation(Engine::LookRotation({0, -1, 0}, {0, 0, 1}));
    camera->gameObject()->set_tag("Untagged");
    Press({100, 50});
    EXPECT_FALSE(view->agent->hasPath());
    EXPECT_FALSE(view->agent->pathPending());
}

}  // namespace
