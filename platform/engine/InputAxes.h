// The engine's named input axes ("Mouse X", "Horizontal", ...): a value per name, set by the
// host's input layer or a test, read by whoever steers with them. An axis nobody set is 0.
#pragma once

#include <string>

namespace Tamsel::Engine {

class InputAxes {
public:
    static float GetAxis(const std::string& name);
    // A non-finite value is refused (the axis keeps its value).
    static void SetAxis(const std::string& name, float value);
    // Every axis back to 0.
    static void ResetAll();
};

}  // namespace Tamsel::Engine
