// Primitive objects made from code: a cube with its mesh, renderer and collider.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Rotation.h"
#include "platform/mesh/Renderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Primitives.h"

namespace Tamsel::Physics {
namespace {

TEST(Primitives, ACubeHasAUnitMeshWithOutwardFacesARendererAndABoxCollider) {
    Engine::Engine engine;
    auto cube = CreatePrimitive(PrimitiveType::Cube);
    EXPECT_EQ(cube->name(), "Cube");
    auto filter = cube->GetComponent<Engine::MeshFilter>();
    ASSERT_TRUE(filter && filter->sharedMesh);
    const auto& mesh = *filter->sharedMesh;
    EXPECT_EQ(mesh.vertexCount(), 24);
    EXPECT_EQ(mesh.normals().size(), 24u);
    EXPECT_EQ(mesh.uv().size(), 24u);
    const auto triangles = mesh.triangles();
    ASSERT_EQ(triangles.size(), 36u);
    EXPECT_EQ(mesh.bounds().center, glm::vec3(0.0f));
    EXPECT_EQ(mesh.bounds().extents, glm::vec3(0.5f));
    // Front faces wind clockwise seen from outside: each triangle's edge cross product points
    // away from the centre, along its vertices' normal.
    for (size_t i = 0; i < triangles.size(); i += 3) {
        const glm::vec3 a = mesh.vertices()[triangles[i]];
        const glm::vec3 b = mesh.vertices()[triangles[i + 1]];
        const glm::vec3 c = mesh.vertices()[triangles[i + 2]];
        const glm::vec3 n = glm::cross(b - a, c - a);
        EXPECT_GT(glm::dot(n, a + b + c), 0.0f) << "triangle " << i / 3;
        EXPECT_GT(glm::dot(n, mesh.normals()[triangles[i]]), 0.0f) << "triangle " << i / 3;
    }
    auto renderer = cube->GetComponent<Engine::MeshRenderer>();
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->drawnMesh(), filter->sharedMesh);
    ASSERT_TRUE(renderer->sharedMaterial());
    EXPECT_EQ(renderer->sharedMaterial()->shaderName(), "Lit");
    auto collider = cube->GetComponent<BoxCollider>();
    ASSERT_TRUE(collider);
    EXPECT_EQ(collider->size, glm::vec3(1.0f));

    // The collider follows the object's pose: a ray from above meets the scaled top face.
    cube->transform().set_position({2, 1, 0});
    cube->transform().set_localScale(glm::vec3(0.2f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Engine::Ray({2, 5, 0}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.gameObject(), cube);
    EXPECT_NEAR(hit.distance, 3.9f, 1e-4f);

    // Each cube has a mesh of its own: editing one leaves the others.
    auto second = CreatePrimitive(PrimitiveType::Cube);
    EXPECT_NE(second->GetComponent<Engine::MeshFilter>()->sharedMesh, filter->sharedMesh);
}

}  // namespace
}  // namespace Tamsel::Physics
