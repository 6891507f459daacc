// Base of the visible UI elements (images, raw images, text labels). A graphic is shown
// while its component is enabled and its object active; a shown graphic with raycastTarget
// set catches the pointer inside its element's rectangle.
#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/RectTransform.h"

namespace Tamsel::UI {

class Graphic : public Tamsel::Engine::Component {
public:
    bool raycastTarget = true;

    std::shared_ptr<RectTransform> rectTransform() const { return GetComponent<RectTransform>(); }
    bool isShown() const { return isActiveAndEnabled(); }
    void Show() { set_enabled(true); }
    void Hide() { set_enabled(false); }

    // Whether the pointer at this screen point hits the element.
    virtual bool Raycast(glm::vec2 screenPoint) const;
};

}  // namespace Tamsel::UI
