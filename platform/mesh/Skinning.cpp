/*
 * Turns a mesh into posed vertices in three steps that share only the buffers passed between them.
 * Shape offsets are added to copies of the mesh's arrays, and separately each bone gets one matrix
 * for positions and one for normals. The last step needs both results and moves each vertex by the
 * weighted sum of its bones' matrices. Normals may be absent, and they are brought back to unit
 * length only in that last step.
 */
#include "platform/mesh/Skinning.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace Tamsel::Engine {

void ComputeSkinMatrices(const std::vector<glm::mat4>& boneToWorld, const std::vector<glm::mat4>& bindposes,
                         SkinMatrices& out) {
    out.positions.resize(boneToWorld.size());
    out.normals.resize(boneToWorld.size());
    for (size_t i = 0; i < boneToWorld.size(); ++i) {
        out.positions[i] = i < bindposes.size() ? boneToWorld[i] * bindposes[i] : boneToWorld[i];
        // For a bone scaled by (2, 1, 1) this gives a diagonal of (0.5, 1, 1). The 3x3 part leaves
        // out translation, which must not affect directions.
        out.normals[i] = glm::transpose(glm::inverse(glm::mat3(out.positions[i])));
    }
}

namespace {

// The offsets of one shape at weight w: the frames interpolated, the first scaled from 0.
template <class Add>
void ForShapeAt(const BlendShape& shape, float w, Add&& add) {
    const auto& frames = shape.frames;
    if (frames.empty() || w == 0.0f) return;
    if (frames.size() == 1 || w <= frames.front().weight) {
        // A single frame at 100 with w = 50 is added at 0.5. Nothing is clamped, so w = 150 adds
        // it at 1.5 and a negative w moves the vertices the opposite way.
        add(frames.front(), w / frames.front().weight, nullptr, 0.0f);
        return;
    }
    // Finds the pair of frames around w: with frames at 30, 60 and 100, w = 80 stops at k = 2, so
    // t = (80 - 60) / (100 - 60) = 0.5 and both frames count half. Beyond the last frame the last
    // pair is kept and t exceeds 1, which extrapolates.
    size_t k = 1;
    while (k + 1 < frames.size() && w > frames[k].weight) ++k;
    const auto& lo = frames[k - 1];
    const auto& hi = frames[k];
    const float t = (w - lo.weight) / (hi.weight - lo.weight);
    add(lo, 1.0f - t, &hi, t);
}

}  // namespace

void ApplyBlendShapes(const Mesh& mesh, const std::vector<float>& weights, std::vector<glm::vec3>& positions,
                      std::vector<glm::vec3>& normals) {
    positions = mesh.vertices();
    normals = mesh.normals();
    const auto& shapes = mesh.blendShapes();
    for (size_t s = 0; s < shapes.size() && s < weights.size(); ++s) {
        ForShapeAt(shapes[s], weights[s], [&](const BlendShapeFrame& a, float wa, const BlendShapeFrame* b, float wb) {
            for (size_t v = 0; v < positions.size(); ++v) {
                positions[v] += a.deltaVertices[v] * wa + (b ? b->deltaVertices[v] * wb : glm::vec3(0.0f));
            }
            // This leaves only the lambda, so later shapes are still applied; the positions have
            // already been moved.
            if (normals.empty()) return;
            if (!a.deltaNormals.empty()) {
                for (size_t v = 0; v < normals.size(); ++v) normals[v] += a.deltaNormals[v] * wa;
            }
            if (b && !b->deltaNormals.empty()) {
                for (size_t v = 0; v < normals.size(); ++v) normals[v] += b->deltaNormals[v] * wb;
            }
        });
    }
}

void SkinVertices(const SkinMatrices& skin, const BoneWeight* weights, const glm::vec3* positions,
                  const glm::vec3* normals, size_t count, const glm::mat4& fallback, glm::vec3* outPositions,
                  glm::vec3* outNormals) {
    const size_t bones = skin.positions.size();
    const glm::mat3 fallbackNormal = glm::transpose(glm::inverse(glm::mat3(fallback)));
    for (size_t v = 0; v < count; ++v) {
        const BoneWeight& w = weights[v];
        const int index[4] = {w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3};
        const float weight[4] = {w.weight0, w.weight1, w.weight2, w.weight3};
        // The vertex's own matrix: the weighted sum of its bones' skin matrices.
        glm::mat4 m(0.0f);
        // Blending the ready-made normal matrices saves inverting a matrix for each vertex.
        glm::mat3 n(0.0f);
        float total = 0.0f;
        for (int k = 0; k < 4; ++k) {
            if (weight[k] == 0.0f || index[k] < 0 || static_cast<size_t>(index[k]) >= bones) continue;
            const size_t b = static_cast<size_t>(index[k]);
            m += skin.positions[b] * weight[k];
            if (normals) n += skin.normals[b] * weight[k];
            total += weight[k];
        }
        // The total only decides on the fallback and is not divided out, so the weights that count
        // are expected to sum to 1.
        if (total == 0.0f) {
            m = fallback;
            n = fallbackNormal;
        }
        outPositions[v] = glm::vec3(m * glm::vec4(positions[v], 1.0f));
        if (normals && outNormals) {
            const glm::vec3 normal = n * normals[v];
            const float length = glm::length(normal);
            outNormals[v] = length > 0.0f ? normal / length : normal;
        }
    }
}

}  // namespace Tamsel::Engine
