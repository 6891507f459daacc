// An input axis of a virtual camera: a value in a range that input moves. Each update reads
// the input (from a bound provider's axis, else by name from the input-axis source) and moves
// the value by input x maxSpeed x delta time, then wraps it round the range or clamps it.
#pragma once

#include <memory>
#include <string>

#include "platform/catalog/SerialisedFields.h"

namespace Tamsel::Vcam {

class InputAxisProvider;

struct InputAxis {
    float Value = 0.0f;
    float minValue = -180.0f;
    float maxValue = 180.0f;
    bool wrap = false;
    float maxSpeed = 300.0f;  // per unit of input per second
    std::string inputAxisName;
    bool invertInput = false;
    float inputAxisValue = 0.0f;  // the input read by the last update

    // Reads axis `index` of the provider from now on (none: the input name again).
    void SetInputAxisProvider(int index, const std::shared_ptr<InputAxisProvider>& provider);
    bool HasInputProvider() const;

    // Moves the value for a frame of deltaTime seconds; false when it did not move (a negative
    // delta time, no input, or an input that is not a finite number, which changes nothing).
    bool Update(float deltaTime);
    // Brings the value into the range (wrapped or clamped).
    void Validate();

private:
    std::weak_ptr<InputAxisProvider> provider_;
    int providerIndex_ = 0;
};
void ReadFields(Catalog::FieldReader& r, InputAxis& a);

}  // namespace Tamsel::Vcam
