// Engine copies of the objects that room content clones (a seat button's template): the
// renderer with its shared material, the colliders, the 3-D label, the tag and the layer.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Instantiate.h"
#include "platform/mesh/Renderer.h"
#include "platform/physics/Collider.h"
#include "platform/render/TextLabel.h"

namespace {

using namespace Tamsel;

// Sets values on an original and its child, copies the original once, then reads every value back
// from the copy. Components are looked up afresh on the copy, and an ASSERT guards most lookups so
// that a missing component stops the test before it is dereferenced.
TEST(Copies, TakeTheirRendererCollidersLabelTagAndLayerAlong) {
    Engine::Engine engine;
    auto original = Engine::GameObject::Create("SceneHUD");
    original->set_layer(8);
    original->set_tag("Seat");
    auto material = std::make_shared<Engine::Material>("Icon");
    auto renderer = original->AddComponent<Engine::MeshRenderer>();
    renderer->set_sharedMaterial(material);
    renderer->sortingOrder = 4;
    // The renderer and the box are switched off to show that the enabled flag is copied too.
    renderer->set_enabled(false);
    auto mesh = std::make_shared<Engine::Mesh>();
    original->AddComponent<Engine::MeshFilter>()->sharedMesh = mesh;
    auto sphere = original->AddComponent<Physics::SphereCollider>();
    sphere->radius = 0.75f;
    sphere->center = {0, 1, 0};
    auto box = original->AddComponent<Physics::BoxCollider>();
    box->size = {2, 3, 4};
    box->set_enabled(false);
    auto tip = Engine::GameObject::Create("NameTip");
    tip->SetParent(original);
    // A different layer from the parent's 8, so a copy that spread the root's layer to its
    // children would fail.
    tip->set_layer(5);
    auto label = tip->AddComponent<Render::TextMeshPro>();
    label->text = "3:Seat";
    label->color = {0, 0, 1, 1};
    label->fontSize = 12;

    auto copy = Engine::Instantiate(original);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->layer(), 8);
    EXPECT_EQ(copy->tag(), "Seat");
    auto copiedRenderer = copy->GetComponent<Engine::MeshRenderer>();
    ASSERT_TRUE(copiedRenderer);
    // This must come before the material() call below, which gives the copy a material of its own.
    EXPECT_EQ(copiedRenderer->sharedMaterial(), material);  // shared until the copy asks for its own
    EXPECT_NE(copiedRenderer->material(), material);
    // Asking the copy for its own material leaves the original's untouched.
    EXPECT_EQ(renderer->sharedMaterial(), material);
    EXPECT_EQ(copiedRenderer->sortingOrder, 4);
    EXPECT_FALSE(copiedRenderer->enabled());
    // The same mesh object, compared by pointer: the copy shares it instead of duplicating the
    // geometry.
    EXPECT_EQ(copy->GetComponent<Engine::MeshFilter>()->sharedMesh, mesh);
    auto copiedSphere = copy->GetComponent<Physics::SphereCollider>();
    ASSERT_TRUE(copiedSphere);
    EXPECT_FLOAT_EQ(copiedSphere->radius, 0.75f);
    EXPECT_EQ(copiedSphere->center, glm::vec3(0, 1, 0));
    auto copiedBox = copy->GetComponent<Physics::BoxCollider>();
    ASSERT_TRUE(copiedBox);
    EXPECT_EQ(copiedBox->size, glm::vec3(2, 3, 4));
    EXPECT_FALSE(copiedBox->enabled());
    // The child is found by name under the copy's transform, so the hierarchy and the child's name
    // must both survive.
    auto copiedTip = copy->transform().Find("NameTip");
    ASSERT_TRUE(copiedTip);
    EXPECT_EQ(copiedTip->layer(), 5);
    auto copiedLabel = copiedTip->GetComponent<Render::TextMeshPro>();
    ASSERT_TRUE(copiedLabel);
    EXPECT_EQ(copiedLabel->text, "3:Seat");
    EXPECT_EQ(copiedLabel->color, glm::vec4(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(copiedLabel->fontSize, 12);
}

}  // namespace
