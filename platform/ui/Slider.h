// A horizontal slider: pressing or dragging on it moves its value to the pointer's place
// between the left (minValue) and the right (maxValue) edge of its element.
#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace Tamsel::UI {

class Slider : public Selectable, public IDragHandler {
public:
    UIEvent<float> onValueChanged;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;

    float value() const { return value_; }
    // Limited to the range (and rounded with wholeNumbers); raises onValueChanged on change.
    void set_value(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

private:
    float Clamp(float value) const;
    void MoveToPointer(const PointerEventData& eventData);
    float value_ = 0;
};

}  // namespace Tamsel::UI
