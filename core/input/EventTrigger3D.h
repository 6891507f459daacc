// The click and long-press trigger of 3-D objects (an object with a collider, seen by a
// camera with a physics raycaster). A press counts as a short click for up to 2 s, and drags
// are passed on with the pointer data.
#pragma once

#include "core/input/EventTrigger2D_Custom.h"
#include "core/input/PointerEventCallbacks.h"

namespace Tamsel {

class EventTrigger3D : public EventTrigger2D_Custom {
public:
    Tamsel::Common::PointerCallback onDragBeginEvent;
    Tamsel::Common::PointerCallback onDragEvent;
    Tamsel::Common::PointerCallback onDragEndEvent;

    float ShortClickTimeThreshold() const override { return 2.0f; }
    float LongPressThreshold() const override { return 0.25f; }

    void OnBeginDrag(Tamsel::UI::PointerData& pointerData) override;
    void OnDrag(Tamsel::UI::PointerData& pointerData) override;
    void OnEndDrag(Tamsel::UI::PointerData& pointerData) override;
};

}  // namespace Tamsel
