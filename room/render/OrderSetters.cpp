/*
 * Copies stored sorting values onto a renderer or label of the same object in OnEnable, so a field
 * edited later takes effect at the next enable.
 */
#include "room/render/OrderSetters.h"

#include "platform/engine/GameObject.h"
#include "platform/mesh/Renderer.h"
#include "platform/render/TextLabel.h"

namespace Tamsel {

MeshRendererOrderSetter::~MeshRendererOrderSetter() = default;

void MeshRendererOrderSetter::OnEnable() {
    auto go = gameObject();
    auto renderer = go ? go->GetComponent<Engine::MeshRenderer>() : nullptr;
    if (!renderer) return;
    renderer->set_sortingLayerName(sortingLayerName);
    renderer->sortingOrder = order;
}

TMPRendererOrderSetter::~TMPRendererOrderSetter() = default;

void TMPRendererOrderSetter::OnEnable() {
    auto go = gameObject();
    auto label = go ? go->GetComponent<Render::TextMeshPro>() : nullptr;
    if (!label) return;
    // The label takes its layer by id, whereas the mesh renderer above takes it by name.
    label->sortingLayerID = sortingLayerID;
    label->sortingOrder = order;
}

}  // namespace Tamsel
