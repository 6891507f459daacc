/*
 * Builds objects that carry a UIRect filled from a Placement; a canvas is such an object without a
 * parent, with a Canvas component added.
 */
#include "platform/ui/UIObjects.h"

#include "platform/ui/Canvas.h"

namespace Tamsel::UI {

std::shared_ptr<Tamsel::Engine::GameObject> CreateUIObject(const std::string& name,
                                                           const std::shared_ptr<Tamsel::Engine::GameObject>& parent,
                                                           const Placement& placement) {
    auto object = Tamsel::Engine::GameObject::Create(name);
    if (parent) object->SetParent(parent);
    auto rect = object->AddComponent<UIRect>();
    rect->anchoredPosition = placement.anchoredPosition;
    rect->size = placement.size;
    rect->pivot = placement.pivot;
    rect->anchor = placement.anchor;
    return object;
}

std::shared_ptr<Tamsel::Engine::GameObject> CreateCanvas(const std::string& name, glm::vec2 screenSize, int drawOrder) {
    // Zero pivot and anchor put the lower-left corner at the origin: a 1920 by 1080 canvas spans
    // from (0, 0), and a child anchored at 0.5 hangs from (960, 540).
    auto object = CreateUIObject(name, nullptr, {{0, 0}, screenSize, {0, 0}, {0, 0}});
    object->AddComponent<Canvas>()->drawOrder = drawOrder;
    return object;
}

}  // namespace Tamsel::UI
