// Six pointer notifications passed on, with the pointer data, to callbacks that scripts set
// (each may be none). Mixed into the images that report clicks, presses and drags.
#pragma once

#include "core/delegate/Delegate.h"
#include "platform/ui/EventHandlers.h"

namespace Tamsel::Common {

using PointerCallback = Delegate<Tamsel::UI::PointerEventData&>;

class PointerEventCallbacks : public Tamsel::UI::IBeginDragHandler,
                              public Tamsel::UI::IDragHandler,
                              public Tamsel::UI::IEndDragHandler,
                              public Tamsel::UI::IPointerClickHandler,
                              public Tamsel::UI::IPointerDownHandler,
                              public Tamsel::UI::IPointerUpHandler {
public:
    PointerCallback onEndDrag;
    PointerCallback onBeginDrag;
    PointerCallback onDrag;
    PointerCallback onPointerClick;
    PointerCallback onPointerDown;
    PointerCallback onPointerUp;

    void OnEndDrag(Tamsel::UI::PointerEventData& eventData) override;
    void OnBeginDrag(Tamsel::UI::PointerEventData& eventData) override;
    void OnDrag(Tamsel::UI::PointerEventData& eventData) override;
    void OnPointerClick(Tamsel::UI::PointerEventData& eventData) override;
    void OnPointerDown(Tamsel::UI::PointerEventData& eventData) override;
    void OnPointerUp(Tamsel::UI::PointerEventData& eventData) override;
};

}  // namespace Tamsel::Common
