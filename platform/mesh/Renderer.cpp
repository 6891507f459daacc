/*
 * Keeps a renderer's materials in one list that is either shared or its own, told apart by a flag:
 * the setters clear the flag, and the first call for own materials replaces the entries with
 * copies and sets it. The mesh comes from a filter on the same object, which copies its mesh in
 * the same lazy way. World bounds and clones are derived from this state.
 */
#include "platform/mesh/Renderer.h"

#include "platform/engine/GameObject.h"
#include "platform/mesh/SortingLayer.h"

namespace Tamsel::Engine {

void Renderer::set_sharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    sharedMaterials_ = std::move(materials);
    ownMaterials_ = false;
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return sharedMaterials_.empty() ? nullptr : sharedMaterials_.front();
}

void Renderer::set_sharedMaterial(std::shared_ptr<Material> material) {
    if (sharedMaterials_.empty()) {
        sharedMaterials_.push_back(std::move(material));
    } else {
        sharedMaterials_.front() = std::move(material);
    }
    // Other slots may already hold copies; with the flag cleared, the next materials() call copies
    // each non-null slot again.
    ownMaterials_ = false;
}

// The copies replace the shared entries in place, so sharedMaterials() returns them too from then
// on. Null slots stay null and keep their index.
const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    if (!ownMaterials_) {
        for (auto& m : sharedMaterials_) {
            if (m) m = m->Copy();
        }
        ownMaterials_ = true;
    }
    return sharedMaterials_;
}

std::shared_ptr<Material> Renderer::material() {
    const auto& own = materials();
    return own.empty() ? nullptr : own.front();
}

std::string Renderer::sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID); }

void Renderer::set_sortingLayerName(const std::string& name) { sortingLayerID = SortingLayer::NameToID(name); }

Bounds Renderer::bounds() const {
    auto mesh = drawnMesh();
    auto go = gameObject();
    if (!mesh || !go) return {};
    return mesh->bounds().Transformed(go->transform().localToWorldMatrix());
}

// The own-copies flag is not carried over, so a fresh clone starts with it false and makes its own
// copies on its first materials() call.
void Renderer::CopyRendererTo(Renderer& copy) const {
    copy.sharedMaterials_ = sharedMaterials_;
    copy.sortingOrder = sortingOrder;
    copy.sortingLayerID = sortingLayerID;
    copy.lightmapIndex = lightmapIndex;
    copy.lightmapScaleOffset = lightmapScaleOffset;
    copy.set_enabled(enabled());
}

void MeshFilter::CloneTo(GameObject& clone) const { clone.AddComponent<MeshFilter>()->sharedMesh = sharedMesh; }

void MeshRenderer::CloneTo(GameObject& clone) const { CopyRendererTo(*clone.AddComponent<MeshRenderer>()); }

std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (!ownMesh_ && sharedMesh) {
        sharedMesh = sharedMesh->Copy();
        ownMesh_ = true;
    }
    return sharedMesh;
}

std::shared_ptr<Mesh> MeshRenderer::drawnMesh() const {
    auto filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh : nullptr;
}

}  // namespace Tamsel::Engine
