// Scene objects of primitive shapes made from code, as an editor's "new cube" would: a mesh
// to draw and a collider of the same shape.
#pragma once

#include <memory>

#include "platform/engine/GameObject.h"

namespace Tamsel::Physics {

enum class PrimitiveType { Cube };

// An object named after the shape ("Cube") at the root of the scene being built (else of the
// active scene), with a MeshFilter holding the shape's mesh, a MeshRenderer drawing it with a
// white "Lit" material, and a collider of the same size (a 1 x 1 x 1 BoxCollider for a cube).
std::shared_ptr<Engine::GameObject> CreatePrimitive(PrimitiveType type);

}  // namespace Tamsel::Physics
