// Renderer components: what draws a mesh with materials. A renderer is drawn while it is
// enabled and its object is active.
//
// sharedMaterials are the materials as given (shared with other renderers); materials()
// gives the renderer's own copies, made on first use, so that editing them touches no one else.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Instantiate.h"
#include "platform/mesh/Bounds.h"
#include "platform/mesh/Material.h"
#include "platform/mesh/Mesh.h"

namespace Tamsel::Engine {

class Renderer : public Component {
public:
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return sharedMaterials_; }
    void set_sharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    std::shared_ptr<Material> sharedMaterial() const;
    void set_sharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& materials();
    std::shared_ptr<Material> material();

    // Rank among transparent draws: the sorting layer's place first, then this order.
    int sortingOrder = 0;
    int sortingLayerID = 0;
    std::string sortingLayerName() const;
    // An unknown name picks the default layer.
    void set_sortingLayerName(const std::string& name);

    // The baked lightmap it samples through the mesh's second UV set: an index into the
    // scene's lightmap list (-1: none) and the scale (xy) and offset (zw) of its part of it.
    int lightmapIndex = -1;
    glm::vec4 lightmapScaleOffset{1, 1, 0, 0};

    // The mesh this renderer draws, if any.
    virtual std::shared_ptr<Mesh> drawnMesh() const = 0;
    // The world box around what it draws.
    virtual Bounds bounds() const;

protected:
    // What a copy of this renderer takes along (Instantiate): the same shared materials, its
    // sorting, its lightmap and whether it is enabled.
    void CopyRendererTo(Renderer& copy) const;

private:
    std::vector<std::shared_ptr<Material>> sharedMaterials_;
    bool ownMaterials_ = false;
};

// Holds the mesh that a MeshRenderer on the same object draws.
class MeshFilter : public Component, public ICloneableComponent {
public:
    void CloneTo(GameObject& clone) const override;
    std::shared_ptr<Mesh> sharedMesh;
    // The filter's own copy of the mesh, made on first use.
    std::shared_ptr<Mesh> mesh();

private:
    bool ownMesh_ = false;
};

class MeshRenderer : public Renderer, public ICloneableComponent {
public:
    void CloneTo(GameObject& clone) const override;
    std::shared_ptr<Mesh> drawnMesh() const override;
};

}  // namespace Tamsel::Engine
