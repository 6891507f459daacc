/*
 * Tests the pointer against the element's screen rectangle; an element without one is never hit.
 */
#include "platform/ui/Visual.h"

namespace Tamsel::UI {

bool Visual::HitTest(glm::vec2 screenPoint) const {
    if (!catchesPointer || !isShown()) return false;
    auto rect = uiRect();
    return rect && rect->screenRect().Contains(screenPoint);
}

}  // namespace Tamsel::UI
