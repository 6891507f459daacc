// Six pointer notifications passed on, with the pointer data, to callbacks that scripts set
// (each may be none). Mixed into the images that report clicks, presses and drags.
#pragma once

#include "platform/delegate/Delegate.h"
#include "platform/ui/PointerReceivers.h"

namespace Tamsel::Common {

using PointerCallback = Delegate<Tamsel::UI::PointerData&>;

class PointerEventCallbacks : public Tamsel::UI::BeginDragReceiver,
                              public Tamsel::UI::DragReceiver,
                              public Tamsel::UI::EndDragReceiver,
                              public Tamsel::UI::PointerClickReceiver,
                              public Tamsel::UI::PointerDownReceiver,
                              public Tamsel::UI::PointerUpReceiver {
public:
    PointerCallback onEndDrag;
    PointerCallback onBeginDrag;
    PointerCallback onDrag;
    PointerCallback onPointerClick;
    PointerCallback onPointerDown;
    PointerCallback onPointerUp;

    void OnEndDrag(Tamsel::UI::PointerData& pointerData) override;
    void OnBeginDrag(Tamsel::UI::PointerData& pointerData) override;
    void OnDrag(Tamsel::UI::PointerData& pointerData) override;
    void OnPointerClick(Tamsel::UI::PointerData& pointerData) override;
    void OnPointerDown(Tamsel::UI::PointerData& pointerData) override;
    void OnPointerUp(Tamsel::UI::PointerData& pointerData) override;
};

}  // namespace Tamsel::Common
