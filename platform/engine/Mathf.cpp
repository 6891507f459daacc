#include "platform/engine/Mathf.h"

namespace Tamsel::Engine::Mathf {

bool SubnormalsPreserved() {
    // volatile keeps the compiler from folding the arithmetic at build time.
    volatile float tiny = Epsilon;
    volatile float eight = 8.0f;
    const float product = tiny * eight;
    volatile float half = std::numeric_limits<float>::min() / 2.0f;  // a subnormal operand
    const float sum = half + tiny;
    return product > 0.0f && sum > half;
}

}  // namespace Tamsel::Engine::Mathf
