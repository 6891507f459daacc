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
        add(frames.front(), w / frames.front().weight, nullptr, 0.0f);
        return;
    }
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
        const glm::vec4 p(positions[v], 1.0f);
        glm::vec3 sum(0.0f), normal(0.0f);
        float total = 0.0f;
        const BoneWeight& w = weights[v];
        for (int k = 0; k < 4; ++k) {
            const float weight = w.weight(k);
            const int index = w.index(k);
            if (weight == 0.0f || index < 0 || static_cast<size_t>(index) >= bones) continue;
            sum += weight * glm::vec3(skin.positions[static_cast<size_t>(index)] * p);
            if (normals) normal += weight * (skin.normals[static_cast<size_t>(index)] * normals[v]);
            total += weight;
        }
        if (total == 0.0f) {
            sum = glm::vec3(fallback * p);
            if (normals) normal = fallbackNormal * normals[v];
        }
        outPositions[v] = sum;
        if (normals && outNormals) {
            const float length = glm::length(normal);
            outNormals[v] = length > 0.0f ? normal / length : normal;
        }
    }
}

}  // namespace Tamsel::Engine
