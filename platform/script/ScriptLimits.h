// Limits of one script state. Both are generous: they stop a runaway or hostile script, not a
// busy one.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Tamsel::Script {

struct ScriptLimits {
    // Bytes the state may hold at once; an allocation past it fails with a memory error.
    size_t memoryBytes = size_t{512} << 20;
    // Lua instructions one call into the state may run (an entry point, a callback, a routine
    // step, with every call back into Lua it makes); past it the call is stopped with an error.
    uint64_t instructionsPerCall = 500'000'000;
};

}  // namespace Tamsel::Script
