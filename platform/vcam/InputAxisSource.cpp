/*
 * Keeps one input function and its owner for the whole program, and reads the engine's named axes
 * while no function is set.
 */
#include "platform/vcam/InputAxisSource.h"

#include "platform/engine/InputAxes.h"

namespace Tamsel::Vcam {
namespace {
struct Place {
    InputAxisSource::Function source;
    const void* owner = nullptr;
};
Place& Current() {
    static Place place;
    return place;
}
}  // namespace

float InputAxisSource::GetInputAxis(const std::string& axisName) {
    const auto& place = Current();
    return place.source ? place.source(axisName) : Engine::InputAxes::GetAxis(axisName);
}

void InputAxisSource::Set(Function source, const void* owner) {
    auto& place = Current();
    place.source = std::move(source);
    // Clearing the function drops the owner too, so ownership never outlasts the source.
    place.owner = place.source ? owner : nullptr;
}

bool InputAxisSource::Release(const void* owner) {
    auto& place = Current();
    // An owner that has been replaced leaves its successor's source alone. Null is refused because
    // it would match a place without an owner.
    if (place.owner != owner || !owner) return false;
    place = {};
    return true;
}

const void* InputAxisSource::owner() { return Current().owner; }

}  // namespace Tamsel::Vcam
