/*
 * Poses a mesh on the CPU from its blend-shape weights and bones. SkinnedWorld does the main work:
 * it applies the shapes, then either places the mesh by the renderer's transform or gets matrices
 * from ComputeSkin and blends them per vertex. BakeMesh and bounds both start from its world-space
 * result, so each call to them skins the whole mesh anew. The weight list is sized to the mesh's
 * shapes when a mesh is set, and again when a weight is set.
 */
#include "platform/mesh/SkinnedMeshRenderer.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Pose.h"

namespace Tamsel::Engine {
namespace {
// A zero vector comes back unchanged, since dividing it by its length would give NaN.
glm::vec3 SafeNormalize(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 0.0f ? v / length : v;
}
}  // namespace

void SkinnedMeshRenderer::set_sharedMesh(std::shared_ptr<Mesh> mesh) {
    sharedMesh_ = std::move(mesh);
    weights_.resize(sharedMesh_ ? static_cast<size_t>(sharedMesh_->blendShapeCount()) : 0, 0.0f);
}

std::vector<std::shared_ptr<Transform>> SkinnedMeshRenderer::bones() const {
    std::vector<std::shared_ptr<Transform>> out;
    out.reserve(bones_.size());
    for (const auto& b : bones_) {
        auto bone = b.lock();
        // Something else may still hold the transform of a destroyed object, so lock() alone does
        // not prove the bone alive. Gone bones stay in the result as null entries, which keeps
        // index i matched to bind pose i.
        out.push_back(bone && bone->gameObject().IsAlive() ? bone : nullptr);
    }
    return out;
}

void SkinnedMeshRenderer::set_bones(const std::vector<std::shared_ptr<Transform>>& bones) {
    bones_.assign(bones.begin(), bones.end());
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    // Checked against the stored weights and not the mesh, since shapes added after the mesh was
    // set have no entry here yet.
    if (index < 0 || static_cast<size_t>(index) >= weights_.size()) return 0.0f;
    return weights_[static_cast<size_t>(index)];
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (!sharedMesh_ || index < 0 || index >= sharedMesh_->blendShapeCount()) {
        Console::LogError("SkinnedMeshRenderer.SetBlendShapeWeight: blend shape index " + std::to_string(index) +
                          " is out of range on \"" + objectName() + "\"");
        return;
    }
    // The mesh may have gained shapes since it was set; resizing first makes the index just
    // checked valid for this list too.
    weights_.resize(static_cast<size_t>(sharedMesh_->blendShapeCount()), 0.0f);
    weights_[static_cast<size_t>(index)] = weight;
}

void SkinnedMeshRenderer::ComputeSkin(SkinMatrices& out) const {
    auto go = gameObject();
    const glm::mat4 own = go ? go->transform().localToWorldMatrix() : glm::mat4(1.0f);
    std::vector<glm::mat4> boneToWorld(bones_.size());
    // Taken as a copy, because the loop overwrites the entries of missing bones and the mesh may
    // be shared with other renderers.
    std::vector<glm::mat4> bindposes = sharedMesh_ ? sharedMesh_->bindposes() : std::vector<glm::mat4>{};
    for (size_t i = 0; i < bones_.size(); ++i) {
        auto bone = bones_[i].lock();
        if (bone && bone->gameObject().IsAlive()) {
            boneToWorld[i] = bone->localToWorldMatrix();
        } else {
            // A missing bone leaves its vertices where the renderer itself puts them.
            boneToWorld[i] = own;
            // With the identity here the skin matrix becomes own * I = own. Past the end of the
            // bind poses nothing is needed, as ComputeSkinMatrices then uses the bone's matrix
            // alone.
            if (i < bindposes.size()) bindposes[i] = glm::mat4(1.0f);
        }
    }
    ComputeSkinMatrices(boneToWorld, bindposes, out);
}

void SkinnedMeshRenderer::SkinnedWorld(std::vector<glm::vec3>& positions, std::vector<glm::vec3>& normals) const {
    positions.clear();
    normals.clear();
    if (!sharedMesh_) return;
    std::vector<glm::vec3> shapedPositions, shapedNormals;
    ApplyBlendShapes(*sharedMesh_, weights_, shapedPositions, shapedNormals);
    auto go = gameObject();
    const glm::mat4 own = go ? go->transform().localToWorldMatrix() : glm::mat4(1.0f);
    positions.resize(shapedPositions.size());
    normals.resize(shapedNormals.size());
    const auto& weights = sharedMesh_->boneWeights();
    // SkinVertices reads one weight entry per vertex without checking, so an empty or mismatched
    // list must not reach it.
    if (weights.size() != shapedPositions.size()) {
        // Not skinned: the renderer's own transform places the mesh.
        for (size_t v = 0; v < positions.size(); ++v) positions[v] = MultiplyPoint(own, shapedPositions[v]);
        const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(own)));
        for (size_t v = 0; v < normals.size(); ++v) normals[v] = SafeNormalize(n * shapedNormals[v]);
        return;
    }
    SkinMatrices skin;
    ComputeSkin(skin);
    SkinVertices(skin, weights.data(), shapedPositions.data(), shapedNormals.empty() ? nullptr : shapedNormals.data(),
                 shapedPositions.size(), own, positions.data(), normals.empty() ? nullptr : normals.data());
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    std::vector<glm::vec3> positions, normals;
    SkinnedWorld(positions, normals);
    auto go = gameObject();
    const glm::mat4 toLocal = go ? go->transform().worldToLocalMatrix() : glm::mat4(1.0f);
    // Normals go back to local space by the inverse transpose of the world-to-local matrix, which
    // under uneven scale differs from the matrix used for points.
    const glm::mat3 normalToLocal = glm::transpose(glm::inverse(glm::mat3(toLocal)));
    for (auto& p : positions) p = MultiplyPoint(toLocal, p);
    for (auto& n : normals) n = SafeNormalize(normalToLocal * n);
    out.ClearBlendShapes();
    // Vertices go in before the rest, because normals, uv and triangle indices are checked against
    // their count.
    out.set_vertices(std::move(positions));
    out.set_normals(std::move(normals));
    if (sharedMesh_) {
        out.set_uv(sharedMesh_->uv());
        out.set_subMeshCount(sharedMesh_->subMeshCount());
        for (int s = 0; s < sharedMesh_->subMeshCount(); ++s) out.SetTriangles(sharedMesh_->GetTriangles(s), s);
    }
}

Bounds SkinnedMeshRenderer::bounds() const {
    std::vector<glm::vec3> positions, normals;
    SkinnedWorld(positions, normals);
    if (positions.empty()) return {};
    // Starting at a real vertex keeps the box from stretching to the world origin when the mesh
    // lies elsewhere.
    Bounds box{positions.front(), glm::vec3(0.0f)};
    for (const auto& p : positions) box.Encapsulate(p);
    return box;
}

}  // namespace Tamsel::Engine
