// A scroll view: dragging on it moves its content along the enabled axes. Headless: a drag
// moves the content by the pointer's movement; there is no inertia after release and no
// elastic spring-back (Elastic behaves as Clamped).
#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/RectTransform.h"

namespace Tamsel::UI {

class ScrollRect : public Tamsel::Engine::Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    std::shared_ptr<RectTransform> content;
    std::shared_ptr<RectTransform> viewport;  // none: the scroll view's own element
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    bool inertia = true;  // kept for the content's settings; the headless view does not coast

    bool isDragging() const { return dragging_; }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

protected:
    // Every move of the content goes through here.
    virtual void SetContentAnchoredPosition(glm::vec2 position);

private:
    std::shared_ptr<RectTransform> viewRect() const;
    // How far the content must move back to stay within its bounds.
    glm::vec2 BoundsOffset(glm::vec2 position) const;

    bool dragging_ = false;
    glm::vec2 pointerStart_{0, 0};
    glm::vec2 contentStart_{0, 0};
};

}  // namespace Tamsel::UI
