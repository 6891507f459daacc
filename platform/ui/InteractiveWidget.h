// Base of the interactive widgets: tracks whether the pointer is over the widget and pressed
// on it, and whether the widget takes input at all.
#pragma once

#include "platform/engine/Component.h"
#include "platform/ui/PointerReceivers.h"
#include "platform/ui/UIRect.h"

namespace Tamsel::UI {

enum class WidgetState { Normal, Highlighted, Pressed, Disabled };

class InteractiveWidget : public Tamsel::Engine::Component,
                          public PointerDownReceiver,
                          public PointerUpReceiver,
                          public PointerEnterReceiver,
                          public PointerExitReceiver {
public:
    bool interactable = true;

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    WidgetState state() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    std::shared_ptr<UIRect> uiRect() const { return GetComponent<UIRect>(); }

    void OnPointerDown(PointerData& pointerData) override;
    void OnPointerUp(PointerData& pointerData) override;
    void OnPointerEnter(PointerData& pointerData) override;
    void OnPointerExit(PointerData& pointerData) override;

private:
    bool pointerInside_ = false;
    bool pointerDown_ = false;
};

}  // namespace Tamsel::UI
