/*
 * Builds a vector's bracketed text from the shared default number text.
 */
#include "shell/config/Vector3_Custom.h"

#include "shell/config/TextForms.h"

namespace Tamsel {

std::string Vector3_Custom::ToString() const {
    return "[" + NumberText(x) + "," + NumberText(y) + "," + NumberText(z) + "]";
}

}  // namespace Tamsel
