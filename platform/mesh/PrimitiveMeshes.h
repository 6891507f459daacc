// Meshes of the primitive shapes that code makes scene objects from.
#pragma once

#include <memory>

#include "platform/mesh/Mesh.h"

namespace Tamsel::Engine {

// A cube of side 1 centred on the origin: 24 vertices (four a face, so each face has its own
// normal and its own 0..1 texture square) and 12 triangles, front faces outward.
std::shared_ptr<Mesh> CreateCubeMesh();

}  // namespace Tamsel::Engine
