// A scroll view: dragging on it moves its content along the enabled axes. Headless: a drag
// moves the content by the pointer's movement; there is no inertia after release and no
// elastic spring-back (Elastic behaves as Clamped).
#pragma once

#include <glm/vec2.hpp>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/ui/PointerReceivers.h"
#include "platform/ui/UIRect.h"

namespace Tamsel::UI {

class ScrollView : public Tamsel::Engine::Component,
                   public BeginDragReceiver,
                   public DragReceiver,
                   public EndDragReceiver {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    std::shared_ptr<UIRect> content;
    std::shared_ptr<UIRect> viewport;  // none: the scroll view's own element
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    bool inertia = true;  // kept for the content's settings; the headless view does not coast

    bool isDragging() const { return dragging_; }

    void OnBeginDrag(PointerData& pointerData) override;
    void OnDrag(PointerData& pointerData) override;
    void OnEndDrag(PointerData& pointerData) override;

protected:
    // Every move of the content goes through here.
    virtual void PlaceContent(glm::vec2 position);

private:
    std::shared_ptr<UIRect> viewRect() const;
    // How far the content must move back to stay within its bounds.
    glm::vec2 BoundsOffset(glm::vec2 position) const;

    bool dragging_ = false;
    glm::vec2 pointerStart_{0, 0};
    glm::vec2 contentStart_{0, 0};
};

}  // namespace Tamsel::UI
