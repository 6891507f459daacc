/*
 * Gives each new address the next number down from -1, and the same number whenever it is asked
 * again.
 */
#include "platform/delegate/HashCode.h"

#include <unordered_map>

namespace Tamsel::Common {

int IdentityHashCode(const void* object) {
    static std::unordered_map<const void*, int> numbers;
    static int last = 0;
    auto [it, added] = numbers.try_emplace(object, 0);
    if (added) it->second = --last;
    return it->second;
}

}  // namespace Tamsel::Common
