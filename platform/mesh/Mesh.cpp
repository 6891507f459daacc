/*
 * Holds vertex data, submesh index lists and blend shapes, and checks them against the current
 * vertex count as they are set. Vertices therefore go in first: attributes, triangles and blend
 * shape frames are measured against them. A refused edit logs an error, returns false and leaves
 * the stored data as it was, while an accepted one ends in Changed.
 */
#include "platform/mesh/Mesh.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/engine/Console.h"

namespace Tamsel::Engine {

Mesh::Mesh(std::string name) : Object(std::move(name)) {}

// Copies the arrays in full, so the two meshes can be edited independently. The fields are
// assigned directly, without the setters' checks, because they already belong together; a new
// field must be added here as well.
std::shared_ptr<Mesh> Mesh::Copy() const {
    auto copy = std::make_shared<Mesh>(name());
    copy->vertices_ = vertices_;
    copy->normals_ = normals_;
    copy->tangents_ = tangents_;
    copy->uv_ = uv_;
    copy->uv2_ = uv2_;
    copy->colors_ = colors_;
    copy->submeshes_ = submeshes_;
    copy->boneWeights_ = boneWeights_;
    copy->bindposes_ = bindposes_;
    copy->blendShapes_ = blendShapes_;
    copy->bounds_ = bounds_;
    return copy;
}

// A length of 0 passes because an empty array means the attribute is absent. For a mesh of 4
// vertices, 0 and 4 are accepted and 3 is refused.
bool Mesh::CheckLength(size_t length, const char* what) const {
    if (length == 0 || length == vertices_.size()) return true;
    Console::LogError("Mesh." + std::string(what) + " of \"" + name() + "\" holds " + std::to_string(length) +
                      " entries for " + std::to_string(vertices_.size()) + " vertices");
    return false;
}

void Mesh::set_vertices(std::vector<glm::vec3> vertices) {
    const size_t n = vertices.size();
    vertices_ = std::move(vertices);
    // Attributes that no longer match the new count are dropped, so each is either empty or one
    // entry per vertex. When the count stays the same they are kept, which lets a caller move
    // vertices without setting everything again.
    if (normals_.size() != n) normals_.clear();
    if (tangents_.size() != n) tangents_.clear();
    if (uv_.size() != n) uv_.clear();
    if (uv2_.size() != n) uv2_.clear();
    if (colors_.size() != n) colors_.clear();
    if (boneWeights_.size() != n) boneWeights_.clear();
    // Looking at the first frame is enough: AddBlendShapeFrame admits only frames of the current
    // vertex count and never leaves a shape without a frame, so all frames have the same length.
    if (!blendShapes_.empty() && blendShapes_.front().frames.front().deltaVertices.size() != n) blendShapes_.clear();
    RecalculateBounds();
    Changed();
}

bool Mesh::set_normals(std::vector<glm::vec3> normals) {
    if (!CheckLength(normals.size(), "normals")) return false;
    normals_ = std::move(normals);
    Changed();
    return true;
}

bool Mesh::set_tangents(std::vector<glm::vec4> tangents) {
    if (!CheckLength(tangents.size(), "tangents")) return false;
    tangents_ = std::move(tangents);
    Changed();
    return true;
}

bool Mesh::set_uv(std::vector<glm::vec2> uv) {
    if (!CheckLength(uv.size(), "uv")) return false;
    uv_ = std::move(uv);
    Changed();
    return true;
}

bool Mesh::set_uv2(std::vector<glm::vec2> uv2) {
    if (!CheckLength(uv2.size(), "uv2")) return false;
    uv2_ = std::move(uv2);
    Changed();
    return true;
}

bool Mesh::set_colors(std::vector<glm::vec4> colors) {
    if (!CheckLength(colors.size(), "colors")) return false;
    colors_ = std::move(colors);
    Changed();
    return true;
}

void Mesh::set_subMeshCount(int count) {
    // At least one submesh remains, even for a count of 0 or less. Shrinking discards the index
    // lists at the end, and growing adds empty ones.
    submeshes_.resize(static_cast<size_t>(std::max(count, 1)));
    Changed();
}

bool Mesh::SetTriangles(std::vector<uint32_t> indices, int submesh) {
    if (submesh < 0 || submesh >= subMeshCount()) {
        Console::LogError("Mesh.SetTriangles: submesh " + std::to_string(submesh) + " of \"" + name() +
                          "\" is out of range");
        return false;
    }
    if (indices.size() % 3 != 0) {
        Console::LogError("Mesh.SetTriangles: the index count of \"" + name() + "\" is not a multiple of 3");
        return false;
    }
    // The whole list is checked before it is stored, so one bad index leaves the submesh's old
    // triangles in place. With 4 vertices the highest valid index is 3.
    for (uint32_t index : indices) {
        if (index >= vertices_.size()) {
            Console::LogError("Mesh.SetTriangles: index " + std::to_string(index) + " of \"" + name() +
                              "\" is past its " + std::to_string(vertices_.size()) + " vertices");
            return false;
        }
    }
    submeshes_[static_cast<size_t>(submesh)] = std::move(indices);
    Changed();
    return true;
}

const std::vector<uint32_t>& Mesh::GetTriangles(int submesh) const {
    // Static, so the reference returned for a submesh out of range stays valid after the call.
    static const std::vector<uint32_t> kNone;
    if (submesh < 0 || submesh >= subMeshCount()) return kNone;
    return submeshes_[static_cast<size_t>(submesh)];
}

std::vector<uint32_t> Mesh::triangles() const {
    std::vector<uint32_t> all;
    // Joined in submesh order without adjusting the indices, since all submeshes index the same
    // vertex array.
    for (const auto& s : submeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

bool Mesh::set_boneWeights(std::vector<BoneWeight> weights) {
    if (!CheckLength(weights.size(), "boneWeights")) return false;
    boneWeights_ = std::move(weights);
    Changed();
    return true;
}

void Mesh::set_bindposes(std::vector<glm::mat4> bindposes) {
    bindposes_ = std::move(bindposes);
    Changed();
}

int Mesh::GetBlendShapeIndex(const std::string& name) const {
    for (size_t i = 0; i < blendShapes_.size(); ++i) {
        if (blendShapes_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

std::string Mesh::GetBlendShapeName(int index) const {
    if (index < 0 || index >= blendShapeCount()) return {};
    return blendShapes_[static_cast<size_t>(index)].name;
}

int Mesh::GetBlendShapeFrameCount(int index) const {
    if (index < 0 || index >= blendShapeCount()) return 0;
    return static_cast<int>(blendShapes_[static_cast<size_t>(index)].frames.size());
}

float Mesh::GetBlendShapeFrameWeight(int index, int frame) const {
    // An invalid shape index has a frame count of 0, so this one test also covers it.
    if (frame < 0 || frame >= GetBlendShapeFrameCount(index)) return 0.0f;
    return blendShapes_[static_cast<size_t>(index)].frames[static_cast<size_t>(frame)].weight;
}

bool Mesh::AddBlendShapeFrame(const std::string& name, float weight, std::vector<glm::vec3> deltaVertices,
                              std::vector<glm::vec3> deltaNormals, std::vector<glm::vec3> deltaTangents) {
    const std::string where = "Mesh.AddBlendShapeFrame: shape \"" + name + "\" of \"" + this->name() + "\"";
    // Vertex offsets must match the vertex count exactly, while normal and tangent offsets may be
    // left empty.
    if (deltaVertices.size() != vertices_.size() || !CheckLength(deltaNormals.size(), "blend shape normals") ||
        !CheckLength(deltaTangents.size(), "blend shape tangents")) {
        Console::LogError(where + ": the offsets do not match the vertex count");
        return false;
    }
    // NaN has to be refused here: comparisons with it are false, so it would pass the ascending
    // test below.
    if (!std::isfinite(weight) || weight == 0.0f) {
        Console::LogError(where + ": the frame weight must be finite and not 0");
        return false;
    }
    int index = GetBlendShapeIndex(name);
    // A new frame must weigh more than the shape's last one: after 50, 100 is accepted, but a
    // second 100 is refused.
    if (index >= 0 && blendShapes_[static_cast<size_t>(index)].frames.back().weight >= weight) {
        Console::LogError(where + ": frame weights must ascend");
        return false;
    }
    // The shape is created only after all checks have passed, so a refused frame leaves no empty
    // shape behind.
    if (index < 0) {
        blendShapes_.push_back({name, {}});
        index = blendShapeCount() - 1;
    }
    blendShapes_[static_cast<size_t>(index)].frames.push_back(
        {weight, std::move(deltaVertices), std::move(deltaNormals), std::move(deltaTangents)});
    Changed();
    return true;
}

void Mesh::ClearBlendShapes() {
    blendShapes_.clear();
    Changed();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from a vertex rather than from zero keeps the origin out of the box unless the mesh
    // reaches it.
    glm::vec3 lo = vertices_.front(), hi = vertices_.front();
    for (const auto& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> normals(vertices_.size(), glm::vec3(0.0f));
    for (const auto& indices : submeshes_) {
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            const glm::vec3& a = vertices_[indices[i]];
            const glm::vec3& b = vertices_[indices[i + 1]];
            const glm::vec3& c = vertices_[indices[i + 2]];
            // Front faces wind clockwise seen from the front in a left-handed world.
            const glm::vec3 n = glm::cross(b - a, c - a);
            normals[indices[i]] += n;
            normals[indices[i + 1]] += n;
            normals[indices[i + 2]] += n;
        }
    }
    for (auto& n : normals) {
        const float length = glm::length(n);
        // A vertex that no triangle uses, or whose sums cancel out, has length 0; it gets the up
        // direction instead of a division by zero.
        n = length > 0.0f ? n / length : glm::vec3(0, 1, 0);
    }
    normals_ = std::move(normals);
    Changed();
}

}  // namespace Tamsel::Engine
