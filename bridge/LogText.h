// Values in the text form the host-callback log lines give them: booleans as "True" and
// "False", floats in the general form (the shortest digits that read back as the same float;
// "300", "0.5", "1E+07", "1E-05").
#pragma once

#include <string>

#include "core/log/BoolText.h"

namespace Tamsel {

std::string FloatText(float value);

}  // namespace Tamsel
