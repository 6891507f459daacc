// A mesh: vertex data, triangles in submeshes, up to four bone weights per vertex, one bind
// pose per bone, and named blend shapes.
//
// Bind poses follow the renderer's bone list: bind pose i carries a vertex from the mesh's
// space into the space of bone i. A blend shape has one or more frames, each a full weight
// (100 for a single frame) with per-vertex offsets; a shape at weight w moves its vertices by
// w / 100 of the frame at 100 (between frames the offsets are interpolated).
//
// Setters check what they are given against the vertex count and refuse mismatches with a
// console error, keeping the mesh as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Object.h"
#include "platform/mesh/Bounds.h"

namespace Tamsel::Engine {

struct BoneWeight {
    int boneIndex0 = 0, boneIndex1 = 0, boneIndex2 = 0, boneIndex3 = 0;
    float weight0 = 0, weight1 = 0, weight2 = 0, weight3 = 0;

    int index(int i) const { return i == 0 ? boneIndex0 : i == 1 ? boneIndex1 : i == 2 ? boneIndex2 : boneIndex3; }
    float weight(int i) const { return i == 0 ? weight0 : i == 1 ? weight1 : i == 2 ? weight2 : weight3; }
    bool operator==(const BoneWeight&) const = default;
};

struct BlendShapeFrame {
    float weight = 100.0f;
    std::vector<glm::vec3> deltaVertices;
    std::vector<glm::vec3> deltaNormals;   // empty or one per vertex
    std::vector<glm::vec3> deltaTangents;  // empty or one per vertex
};

struct BlendShape {
    std::string name;
    std::vector<BlendShapeFrame> frames;  // weights ascending
};

class Mesh : public Object {
public:
    explicit Mesh(std::string name = "Mesh");

    // A new mesh with the same data (its own copy, as a renderer takes when it edits a mesh).
    std::shared_ptr<Mesh> Copy() const;
    // Bumped on every change, so that a renderer knows when to upload again.
    uint64_t version() const { return version_; }

    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<glm::vec3>& normals() const { return normals_; }
    const std::vector<glm::vec4>& tangents() const { return tangents_; }
    const std::vector<glm::vec2>& uv() const { return uv_; }
    // The second UV set: where each vertex lies in a baked lightmap.
    const std::vector<glm::vec2>& uv2() const { return uv2_; }
    const std::vector<glm::vec4>& colors() const { return colors_; }
    // Setting the vertices drops attribute arrays, weights and blend shapes of another length.
    void set_vertices(std::vector<glm::vec3> vertices);
    bool set_normals(std::vector<glm::vec3> normals);
    bool set_tangents(std::vector<glm::vec4> tangents);
    bool set_uv(std::vector<glm::vec2> uv);
    bool set_uv2(std::vector<glm::vec2> uv2);
    bool set_colors(std::vector<glm::vec4> colors);

    int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
    void set_subMeshCount(int count);
    // Triangle indices (three per triangle) of one submesh; indices must name vertices.
    bool SetTriangles(std::vector<uint32_t> indices, int submesh);
    const std::vector<uint32_t>& GetTriangles(int submesh) const;
    // Every submesh's triangles, in submesh order.
    std::vector<uint32_t> triangles() const;

    const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
    bool set_boneWeights(std::vector<BoneWeight> weights);
    const std::vector<glm::mat4>& bindposes() const { return bindposes_; }
    void set_bindposes(std::vector<glm::mat4> bindposes);

    int blendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
    const std::vector<BlendShape>& blendShapes() const { return blendShapes_; }
    // The shape's index by name, or -1.
    int GetBlendShapeIndex(const std::string& name) const;
    // The shape's name; empty for an index out of range.
    std::string GetBlendShapeName(int index) const;
    int GetBlendShapeFrameCount(int index) const;
    float GetBlendShapeFrameWeight(int index, int frame) const;
    // Adds a frame to the named shape (made when new); its weight must exceed the shape's
    // last frame, and the offsets must match the vertex count.
    bool AddBlendShapeFrame(const std::string& name, float weight, std::vector<glm::vec3> deltaVertices,
                            std::vector<glm::vec3> deltaNormals = {}, std::vector<glm::vec3> deltaTangents = {});
    void ClearBlendShapes();

    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    // Smooth normals from the triangles (area-weighted face normals, clockwise front faces).
    void RecalculateNormals();

private:
    bool CheckLength(size_t length, const char* what) const;
    void Changed() { ++version_; }

    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec4> tangents_;
    std::vector<glm::vec2> uv_;
    std::vector<glm::vec2> uv2_;
    std::vector<glm::vec4> colors_;
    std::vector<std::vector<uint32_t>> submeshes_{1};
    std::vector<BoneWeight> boneWeights_;
    std::vector<glm::mat4> bindposes_;
    std::vector<BlendShape> blendShapes_;
    Bounds bounds_;
    uint64_t version_ = 1;
};

}  // namespace Tamsel::Engine
