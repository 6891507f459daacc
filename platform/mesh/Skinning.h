// CPU skinning: blend shapes, then linear blend skinning over four bone influences.
//
// A skin matrix carries a vertex of the mesh into the world: bone i's local-to-world matrix
// times bind pose i. Normals use the inverse transpose of each skin matrix, so that scaled
// bones keep their normals perpendicular to the surface.
#pragma once

#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/mesh/Mesh.h"

namespace Tamsel::Engine {

struct SkinMatrices {
    std::vector<glm::mat4> positions;
    std::vector<glm::mat3> normals;  // inverse transposes
};

// boneToWorld[i] * bindposes[i] for each bone, with the normal matrices. A bone without a
// bind pose (the mesh has fewer) takes the identity bind pose.
void ComputeSkinMatrices(const std::vector<glm::mat4>& boneToWorld, const std::vector<glm::mat4>& bindposes,
                         SkinMatrices& out);

// The mesh's vertices and normals moved by its blend shapes at `weights` (0 to 100 per shape;
// missing weights count as 0).
void ApplyBlendShapes(const Mesh& mesh, const std::vector<float>& weights, std::vector<glm::vec3>& positions,
                      std::vector<glm::vec3>& normals);

// Skins `count` vertices. A bone index outside the skin matrices counts as weight 0; a vertex
// whose weights sum to 0 keeps `fallback` (the renderer's own placement) applied.
void SkinVertices(const SkinMatrices& skin, const BoneWeight* weights, const glm::vec3* positions,
                  const glm::vec3* normals, size_t count, const glm::mat4& fallback, glm::vec3* outPositions,
                  glm::vec3* outNormals);

}  // namespace Tamsel::Engine
