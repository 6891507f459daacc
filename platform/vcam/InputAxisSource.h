// The one input-axis source every virtual camera reads its axes from: by default the engine's
// named axes (platform/engine/InputAxes.h). A component may put its own in place, naming
// itself as the owner, and hand the place back when it goes.
#pragma once

#include <functional>
#include <string>

namespace Tamsel::Vcam {

class InputAxisSource {
public:
    using Function = std::function<float(const std::string& axisName)>;

    // The value of an axis from the current source.
    static float GetInputAxis(const std::string& axisName);
    // Puts a source in place; an empty function means the engine's axes again.
    static void Set(Function source, const void* owner);
    // Back to the engine's axes when `owner` still holds the place; returns whether it did.
    static bool Release(const void* owner);
    // Who holds the place (none for the engine's axes).
    static const void* owner();
};

}  // namespace Tamsel::Vcam
