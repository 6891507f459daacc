/*
 * Converts a pointer's horizontal place into a value, limits it and reports changes. Presses and
 * drags both go through MoveToPointer to set_value, while SetValueQuietly stores without raising
 * onChanged.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace Tamsel::UI {

float Slider::Clamp(float value) const {
    const float low = std::min(minimum, maximum);
    const float high = std::max(minimum, maximum);
    // NaN would pass through std::clamp and compare unequal to itself, so every later set would
    // count as a change.
    if (std::isnan(value)) value = low;
    value = std::clamp(value, low, high);
    return integersOnly ? std::round(value) : value;
}

void Slider::SetValueQuietly(float value) { value_ = Clamp(value); }

void Slider::set_value(float value) {
    const float next = Clamp(value);
    if (next == value_) return;
    // Stored before the event, so listeners that read value() see the new one.
    value_ = next;
    onChanged.Invoke(value_);
}

float Slider::fraction() const {
    if (maximum == minimum) return 0;
    return (value_ - minimum) / (maximum - minimum);
}

void Slider::MoveToPointer(const PointerData& pointerData) {
    auto rect = uiRect();
    if (!rect || pointerData.button != PointerButton::Left || !IsInteractable()) return;
    const Rect area = rect->screenRect();
    if (area.width <= 0) return;
    // With the element at x 100, 200 wide, a pointer at 150 gives 0.25, which is 2 on a range of 0
    // to 8. Dragging past an edge holds the value at that end.
    const float t = std::clamp((pointerData.position.x - area.x) / area.width, 0.0f, 1.0f);
    set_value(minimum + t * (maximum - minimum));
}

void Slider::OnPointerDown(PointerData& pointerData) {
    InteractiveWidget::OnPointerDown(pointerData);
    MoveToPointer(pointerData);
}

void Slider::OnDrag(PointerData& pointerData) { MoveToPointer(pointerData); }

}  // namespace Tamsel::UI
