// A slider that reports its value when a drag on it begins and when it ends.
#pragma once

#include "platform/delegate/Delegate.h"
#include "platform/ui/Slider.h"

namespace Tamsel::Common {

class CustomSlider : public Tamsel::UI::Slider,
                     public Tamsel::UI::BeginDragReceiver,
                     public Tamsel::UI::EndDragReceiver {
public:
    Delegate<float> onEndDrag;
    Delegate<float> onBeginDrag;

    void OnBeginDrag(Tamsel::UI::PointerData& pointerData) override;
    void OnEndDrag(Tamsel::UI::PointerData& pointerData) override;
};

}  // namespace Tamsel::Common
