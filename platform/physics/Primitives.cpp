/*
 * Assembles a ready-made scene object from a mesh filter, a renderer with its own new material,
 * and a collider left at its default size.
 */
#include "platform/physics/Primitives.h"

#include "platform/mesh/Material.h"
#include "platform/mesh/PrimitiveMeshes.h"
#include "platform/mesh/Renderer.h"
#include "platform/physics/Collider.h"

namespace Tamsel::Physics {

std::shared_ptr<Engine::GameObject> CreatePrimitive(PrimitiveType type) {
    // Cube is the sole enumerator, so the switch selects nothing.
    switch (type) {
        case PrimitiveType::Cube: break;
    }
    auto object = Engine::GameObject::Create("Cube");
    object->AddComponent<Engine::MeshFilter>()->sharedMesh = Engine::CreateCubeMesh();
    object->AddComponent<Engine::MeshRenderer>()->set_sharedMaterial(
        std::make_shared<Engine::Material>("Default-Material", "Lit"));
    object->AddComponent<BoxCollider>();
    return object;
}

}  // namespace Tamsel::Physics
