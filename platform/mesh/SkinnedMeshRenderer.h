// A renderer that skins a shared mesh to a list of bone transforms, with blend-shape weights.
//
// Bone i of the list goes with bind pose i of the mesh. The blend-shape weights follow the
// mesh's shapes by index, 0 to 100 each, and start at 0. The renderer holds its bones
// weakly: a bone whose object was destroyed reads as none, and its vertices keep the
// renderer's own placement.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Transform.h"
#include "platform/mesh/Renderer.h"
#include "platform/mesh/Skinning.h"

namespace Tamsel::Engine {

class SkinnedMeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> sharedMesh() const { return sharedMesh_; }
    // Keeps the weights of shapes the new mesh also has by index; new ones start at 0.
    void set_sharedMesh(std::shared_ptr<Mesh> mesh);

    // The bones, none for those that are gone.
    std::vector<std::shared_ptr<Transform>> bones() const;
    void set_bones(const std::vector<std::shared_ptr<Transform>>& bones);
    int boneCount() const { return static_cast<int>(bones_.size()); }
    std::shared_ptr<Transform> rootBone() const { return rootBone_.lock(); }
    void set_rootBone(const std::shared_ptr<Transform>& bone) { rootBone_ = bone; }

    // 0 for an index outside the mesh's shapes.
    float GetBlendShapeWeight(int index) const;
    // An index outside the mesh's shapes is refused with a console error.
    void SetBlendShapeWeight(int index, float weight);
    const std::vector<float>& blendShapeWeights() const { return weights_; }

    // Whether the skin keeps updating while the renderer is off screen.
    bool updateWhenOffscreen() const { return updateWhenOffscreen_; }
    void set_updateWhenOffscreen(bool value) { updateWhenOffscreen_ = value; }

    std::shared_ptr<Mesh> drawnMesh() const override { return sharedMesh_; }
    Bounds bounds() const override;

    // Skin matrices of the current bone poses (bone to world times bind pose).
    void ComputeSkin(SkinMatrices& out) const;
    // The skinned, blend-shaped vertices and normals in world space.
    void SkinnedWorld(std::vector<glm::vec3>& positions, std::vector<glm::vec3>& normals) const;
    // The same as a mesh relative to this renderer's transform (positions and normals, with
    // the mesh's triangles and uv).
    void BakeMesh(Mesh& out) const;

private:
    std::shared_ptr<Mesh> sharedMesh_;
    std::vector<std::weak_ptr<Transform>> bones_;
    std::weak_ptr<Transform> rootBone_;
    std::vector<float> weights_;
    bool updateWhenOffscreen_ = false;
};

}  // namespace Tamsel::Engine
