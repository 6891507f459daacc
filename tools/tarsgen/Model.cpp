/*
 * Ends the run at the first error; std::exit skips the destructors of local objects.
 */
#include "tools/tarsgen/Model.h"

#include <cstdlib>
#include <iostream>

namespace tarsgen {

void Die(const std::string& message) {
    std::cerr << "tarsgen: " << message << "\n";
    std::exit(1);
}

}  // namespace tarsgen
