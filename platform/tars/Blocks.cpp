#include "platform/tars/Blocks.h"

#include <array>

namespace tamsel::tars::detail {

namespace {

constexpr size_t kSmallestClass = 1024;
constexpr size_t kLargestCachedClass = 64 * 1024;
constexpr size_t kClassCount = 7;  // 1 KiB to 64 KiB
constexpr size_t kBlocksPerClass = 8;
// How many freed blocks of each class a thread keeps: fewer of the middle ones (472 KiB at
// most in all).
constexpr size_t kKept[kClassCount] = {8, 8, 8, 4, 4, 2, 4};

// The size of an allocation of `bytes`: a power of two from 1 KiB up to 64 KiB (those are
// cached), beyond that the bytes rounded up to 4 KiB.
size_t ClassSize(size_t bytes) {
    if (bytes > kLargestCachedClass) return (bytes + 4095) & ~size_t{4095};
    size_t size = kSmallestClass;
    while (size < bytes) size *= 2;
    return size;
}

size_t ClassIndex(size_t size) {
    size_t index = 0;
    for (size_t s = kSmallestClass; s < size; s *= 2) ++index;
    return index;
}

// Freed blocks of this thread, kept for the next decode. A block freed on another thread goes
// to that thread's cache.
struct Cache {
    std::array<std::array<void*, kBlocksPerClass>, kClassCount> blocks{};
    std::array<size_t, kClassCount> counts{};
    ~Cache();
};

thread_local bool t_cacheGone = false;
thread_local Cache t_cache;

Cache::~Cache() {
    for (size_t c = 0; c < kClassCount; ++c) {
        for (size_t i = 0; i < counts[c]; ++i) ::operator delete(blocks[c][i]);
    }
    t_cacheGone = true;
}

void* Take(size_t size) {
    if (size <= kLargestCachedClass && !t_cacheGone) {
        Cache& cache = t_cache;
        const size_t c = ClassIndex(size);
        if (cache.counts[c] > 0) return cache.blocks[c][--cache.counts[c]];
    }
    return ::operator new(size);
}

void Give(void* p, size_t size) {
    if (size <= kLargestCachedClass && !t_cacheGone) {
        Cache& cache = t_cache;
        const size_t c = ClassIndex(size);
        if (cache.counts[c] < kKept[c]) {
            cache.blocks[c][cache.counts[c]++] = p;
            return;
        }
    }
    ::operator delete(p);
}

}  // namespace

Block* Block::New(size_t room) {
    const size_t head = (sizeof(Block) + kAlign - 1) & ~(kAlign - 1);
    const size_t size = ClassSize(head + room);
    auto* memory = static_cast<std::byte*>(Take(size));
    return new (memory) Block(memory + head, memory + size, size);
}

void Block::Free() noexcept {
    const size_t size = size_;
    this->~Block();
    Give(this, size);
}

}  // namespace tamsel::tars::detail
