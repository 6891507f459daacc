#include "platform/tars/Blocks.h"

#include <array>

namespace tamsel::tars::detail {

Block::~Block() {
    for (Cleanup* c = cleanups_; c; c = c->next) c->destroy(c->first, c->count);
}

namespace {

constexpr size_t kSmallestClass = 1024;
constexpr size_t kLargestCachedClass = 64 * 1024;
constexpr size_t kClassCount = 7;  // 1 KiB to 64 KiB
constexpr size_t kBlocksPerClass = 8;
// How many freed blocks of each class a thread keeps: fewer of the larger ones (344 KiB at
// most in all).
constexpr size_t kKept[kClassCount] = {8, 8, 8, 4, 4, 2, 2};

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

// Where the room of a new block lies, written by the allocator once it has the memory.
struct Room {
    std::byte* begin = nullptr;
    std::byte* end = nullptr;
};

// Allocates the shared control block (which holds the Block) together with the block's room
// right after it, in one piece of memory of a size class.
template <typename T>
struct BlockAllocator {
    using value_type = T;

    size_t room;
    Room* out;

    BlockAllocator(size_t r, Room* o) : room(r), out(o) {}
    template <typename U>
    BlockAllocator(const BlockAllocator<U>& other) noexcept : room(other.room), out(other.out) {}

    static size_t Head(size_t n) { return (n * sizeof(T) + Block::kAlign - 1) & ~(Block::kAlign - 1); }

    T* allocate(size_t n) {
        const size_t size = ClassSize(Head(n) + room);
        auto* p = static_cast<std::byte*>(Take(size));
        out->begin = p + Head(n);
        out->end = p + size;
        return reinterpret_cast<T*>(p);
    }
    void deallocate(T* p, size_t n) noexcept { Give(p, ClassSize(Head(n) + room)); }

    template <typename U>
    bool operator==(const BlockAllocator<U>& other) const noexcept {
        return room == other.room;
    }
};

}  // namespace

std::shared_ptr<Block> NewBlock(size_t room) {
    Room where;
    struct Made : Block {
        explicit Made(const Room* r) : Block(r->begin, r->end) {}
    };
    return std::allocate_shared<Made>(BlockAllocator<Made>(room, &where), &where);
}

}  // namespace tamsel::tars::detail
