#include "bench/core/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
// Per thread and without a locked instruction, so that counting does not weigh on the timings
// (a benchmark counts the allocations of its own thread).
thread_local std::size_t t_allocations = 0;

void* Allocate(std::size_t size) {
    ++t_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
}  // namespace

namespace Tamsel::Bench {
std::size_t AllocationCount() { return t_allocations; }
}  // namespace Tamsel::Bench

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
