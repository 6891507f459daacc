/*
 * Hit test of a graphic: a shown raycast target whose rectangle contains the point; without a
 * RectTransform it's never hit.
 */
#include "platform/ui/Graphic.h"

namespace Tamsel::UI {

bool Graphic::Raycast(glm::vec2 screenPoint) const {
    if (!raycastTarget || !isShown()) return false;
    auto rect = rectTransform();
    return rect && rect->screenRect().Contains(screenPoint);
}

}  // namespace Tamsel::UI
