// A world point's screen pixel, checked on a rendered frame: a small quad drawn at the point
// lands on the pixel WorldToScreenPoint names, and a ray through that pixel hits its collider.
#include "platform/engine/Rotation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "tests/render/RenderFixture.h"

namespace Tamsel::Testing {
namespace {

TEST_F(RenderFixture, WorldPointLandsOnItsScreenPixelAndItsRayComesBack) {
    camera->orthographic = false;
    camera->fieldOfView = 60;
    camera->gameObject()->transform().SetPositionAndRotation({0.5f, 0.2f, -5}, Engine::Euler(0, 5, 0));
    const glm::vec3 point(0.9f, 0.6f, 0);
    auto quad = Quad(MaterialOf("Unlit", {1, 0, 0, 1}), point, 0.06f);
    quad->AddComponent<Physics::BoxCollider>()->size = {0.12f, 0.12f, 0.01f};
    const glm::vec3 screen = camera->WorldToScreenPoint(point);
    const int x = static_cast<int>(screen.x), y = static_cast<int>(screen.y);
    ASSERT_GT(x, 2);
    ASSERT_LT(x, 29);
    ASSERT_GT(y, 2);
    ASSERT_LT(y, 29);
    const auto image = Draw();
    EXPECT_TRUE(PixelNear(image, x, y, {255, 0, 0, 255}, 8));
    // Mirrored through the centre there is only background.
    EXPECT_TRUE(PixelNear(image, 31 - x, 31 - y, {0, 0, 0, 255}, 8));
    Physics::RaycastHit hit;
    ASSERT_TRUE(Physics::Physics::Raycast(camera->ScreenPointToRay({screen.x, screen.y}), hit));
    EXPECT_EQ(hit.gameObject(), quad);
}

}  // namespace
}  // namespace Tamsel::Testing
