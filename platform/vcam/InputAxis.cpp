/*
 * Moves a value by input each frame and keeps it within its range. Update prefers a living
 * provider to the named input, scales what it reads into a step, adds it and calls Validate. The
 * provider is held weakly, so once it goes the axis falls back to its name.
 */
#include "platform/vcam/InputAxis.h"

#include <cmath>

#include "platform/engine/Mathf.h"
#include "platform/vcam/InputAxisProvider.h"
#include "platform/vcam/InputAxisSource.h"

namespace Tamsel::Vcam {

void ReadFields(Catalog::FieldReader& r, InputAxis& a) {
    r.Read("Value", a.Value);
    r.Read("minValue", a.minValue);
    r.Read("maxValue", a.maxValue);
    r.Read("wrap", a.wrap);
    r.Read("maxSpeed", a.maxSpeed);
    r.Read("inputAxisName", a.inputAxisName);
    r.Read("invertInput", a.invertInput);
}

void InputAxis::SetInputAxisProvider(int index, const std::shared_ptr<InputAxisProvider>& provider) {
    provider_ = provider;
    providerIndex_ = index;
}

bool InputAxis::HasInputProvider() const { return Engine::IsAlive(provider_.lock()); }

bool InputAxis::Update(float deltaTime) {
    // The negated test refuses NaN as well as negative times.
    if (!(deltaTime >= 0)) return false;
    float input = 0.0f;
    if (auto provider = provider_.lock(); Engine::IsAlive(provider)) {
        input = provider->GetAxisValue(providerIndex_);
    } else if (!inputAxisName.empty()) {
        input = InputAxisSource::GetInputAxis(inputAxisName);
    }
    if (!std::isfinite(input)) return false;
    inputAxisValue = input;
    // With the default speed, an input of 0.5 over 0.02 s moves the value by 0.5 * 300 * 0.02 = 3.
    const float step = input * maxSpeed * deltaTime * (invertInput ? -1.0f : 1.0f);
    // A finite input can still overflow here, and adding that would lose the value.
    if (!std::isfinite(step) || step == 0.0f) return false;
    Value += step;
    Validate();
    return true;
}

void InputAxis::Validate() {
    if (!std::isfinite(Value)) Value = minValue;
    const float range = maxValue - minValue;
    if (wrap && range > 0) {
        // In a range of -180 to 180, 190 becomes -180 + Repeat(370, 360) = -170.
        Value = minValue + Engine::Mathf::Repeat(Value - minValue, range);
        // The top of a wrapped range is its bottom.
        if (Value >= maxValue) Value = minValue;
    } else {
        Value = Engine::Mathf::Clamp(Value, minValue, maxValue);
    }
}

}  // namespace Tamsel::Vcam
