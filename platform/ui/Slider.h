// A horizontal slider: pressing or dragging on it moves its value to the pointer's place
// between the left (minimum) and the right (maximum) edge of its element.
#pragma once

#include "platform/ui/InteractiveWidget.h"
#include "platform/ui/UIEvent.h"

namespace Tamsel::UI {

class Slider : public InteractiveWidget, public DragReceiver {
public:
    UIEvent<float> onChanged;
    float minimum = 0;
    float maximum = 1;
    bool integersOnly = false;

    float value() const { return value_; }
    // Limited to the range (and rounded with integersOnly); raises onChanged on change.
    void set_value(float value);
    void SetValueQuietly(float value);
    float fraction() const;

    void OnPointerDown(PointerData& pointerData) override;
    void OnDrag(PointerData& pointerData) override;

private:
    float Clamp(float value) const;
    void MoveToPointer(const PointerData& pointerData);
    float value_ = 0;
};

}  // namespace Tamsel::UI
