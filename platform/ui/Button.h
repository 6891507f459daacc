// A button: a click on it raises onClick while it is interactable.
#pragma once

#include "platform/ui/InteractiveWidget.h"
#include "platform/ui/UIEvent.h"

namespace Tamsel::UI {

class Button : public InteractiveWidget, public PointerClickReceiver {
public:
    using ClickEvent = UIEvent<>;
    ClickEvent onClick;

    void OnPointerClick(PointerData& pointerData) override;
};

}  // namespace Tamsel::UI
