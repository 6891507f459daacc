// An input-axis provider on a virtual camera's object: three axes by index (0 horizontal,
// 1 vertical, 2 a third one such as a zoom), each read by name from the input-axis source.
// Axes bound to a provider read it instead of their own input names.
#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace Tamsel::Vcam {

class InputAxisProvider : public Engine::Component {
public:
    ~InputAxisProvider() override;

    std::string xAxis = "Mouse X";
    std::string yAxis = "Mouse Y";
    std::string zAxis = "Mouse ScrollWheel";

    // The value of axis 0, 1 or 2 (0 for any other index or an empty name).
    virtual float GetAxisValue(int axis) const;
};

}  // namespace Tamsel::Vcam
