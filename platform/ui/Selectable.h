// Base of the interactive widgets: tracks whether the pointer is over the widget and pressed
// on it, and whether the widget takes input at all.
#pragma once

#include "platform/engine/Component.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/RectTransform.h"

namespace Tamsel::UI {

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Tamsel::Engine::Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    bool interactable = true;

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    std::shared_ptr<RectTransform> rectTransform() const { return GetComponent<RectTransform>(); }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

private:
    bool pointerInside_ = false;
    bool pointerDown_ = false;
};

}  // namespace Tamsel::UI
