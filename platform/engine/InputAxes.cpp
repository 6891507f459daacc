/*
 * Holds the axes in one map shared by the whole process, not per engine, so values last until
 * overwritten or cleared by ResetAll.
 */
#include "platform/engine/InputAxes.h"

#include <cmath>
#include <map>

namespace Tamsel::Engine {
namespace {
std::map<std::string, float, std::less<>>& Axes() {
    static std::map<std::string, float, std::less<>> axes;
    return axes;
}
}  // namespace

float InputAxes::GetAxis(const std::string& name) {
    const auto& axes = Axes();
    // Uses find because operator[] would insert unknown names.
    auto it = axes.find(name);
    return it == axes.end() ? 0.0f : it->second;
}

void InputAxes::SetAxis(const std::string& name, float value) {
    if (std::isfinite(value)) Axes()[name] = value;
}

void InputAxes::ResetAll() { Axes().clear(); }

}  // namespace Tamsel::Engine
