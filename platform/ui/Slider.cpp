#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace Tamsel::UI {

float Slider::Clamp(float value) const {
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    if (std::isnan(value)) value = low;
    value = std::clamp(value, low, high);
    return wholeNumbers ? std::round(value) : value;
}

void Slider::SetValueWithoutNotify(float value) { value_ = Clamp(value); }

void Slider::set_value(float value) {
    const float next = Clamp(value);
    if (next == value_) return;
    value_ = next;
    onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return (value_ - minValue) / (maxValue - minValue);
}

void Slider::MoveToPointer(const PointerEventData& eventData) {
    auto rect = rectTransform();
    if (!rect || eventData.button != InputButton::Left || !IsInteractable()) return;
    const Rect area = rect->screenRect();
    if (area.width <= 0) return;
    const float t = std::clamp((eventData.position.x - area.x) / area.width, 0.0f, 1.0f);
    set_value(minValue + t * (maxValue - minValue));
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    MoveToPointer(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) { MoveToPointer(eventData); }

}  // namespace Tamsel::UI
