// Base of the visible UI elements (images, raw images, text labels). A graphic is shown
// while its component is enabled and its object active; a shown graphic with catchesPointer
// set catches the pointer inside its element's rectangle.
#pragma once

#include <glm/vec2.hpp>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/ui/UIRect.h"

namespace Tamsel::UI {

class Visual : public Tamsel::Engine::Component {
public:
    bool catchesPointer = true;

    std::shared_ptr<UIRect> uiRect() const { return GetComponent<UIRect>(); }
    bool isShown() const { return isActiveAndEnabled(); }
    void Show() { set_enabled(true); }
    void Hide() { set_enabled(false); }

    // Whether the pointer at this screen point hits the element.
    virtual bool HitTest(glm::vec2 screenPoint) const;
};

}  // namespace Tamsel::UI
