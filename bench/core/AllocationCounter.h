// Counts calls of the global operator new on the calling thread, to show which paths allocate.
#pragma once

#include <cstddef>

#include <benchmark/benchmark.h>

namespace Tamsel::Bench {

std::size_t AllocationCount();

// Sets the counter "allocs/iter" from the allocations made since `before`.
inline void ReportAllocations(benchmark::State& state, std::size_t before) {
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(AllocationCount() - before) /
                                                       static_cast<double>(state.iterations()));
}

}  // namespace Tamsel::Bench
