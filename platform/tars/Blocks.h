// The memory of decoded values: blocks that many records, lists and maps of one decode share,
// taken from a small per-thread cache.
//
// A decode makes each value it creates with std::allocate_shared and a BlockAllocator: the
// value and its own control block (reference counts) are placed one after the other in the
// current block, with no heap allocation of their own. So every handle to a decoded value is
// an ordinary std::shared_ptr with a count of its own, shared exactly as one from
// std::make_shared would be; only the memory is shared. A block counts the values living in it
// (and the decode filling it) and goes back to the cache when the last of them goes, whichever
// thread lets go of it.
//
// The decode that fills a block holds, besides its own reference, a stock of references that
// it hands to the values it places there without an atomic update each (HandOut); when it moves
// on it gives back the stock it did not hand out (Leave). Until then the count cannot reach
// zero, whichever values go early (a map's replaced value, those of a failed decode).
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#if defined(__GLIBCXX__)
#include <ext/atomicity.h>
#else
#include <atomic>
#endif

namespace tamsel::tars::detail {

class Block {
public:
    static constexpr size_t kAlign = 16;

    // A new block with room for at least `room` bytes; the caller fills it and holds the
    // stock of references until it calls Leave.
    static Block* New(size_t room);

    // Room for `bytes`, or null when the block has no more.
    void* TryAllocate(size_t bytes) {
        bytes = (bytes + kAlign - 1) & ~(kAlign - 1);
        if (bytes > static_cast<size_t>(end_ - cur_)) return nullptr;
        void* p = cur_;
        cur_ += bytes;
        return p;
    }
    size_t Left() const { return static_cast<size_t>(end_ - cur_); }

    // A reference for a value placed in the block, from the filling decode's stock: only that
    // decode's thread calls it, while it holds the block.
    void HandOut() noexcept { ++handedOut_; }
    // The filling decode lets go: its own reference and the stock it did not hand out.
    void Leave() noexcept { Release(kStock - handedOut_ + 1); }
    // One fewer value in the block; the last one returns its memory. The count is atomic once
    // the program has threads, plain before (as std::shared_ptr's).
    void Release(int n = 1) noexcept {
#if defined(__GLIBCXX__)
        if (__gnu_cxx::__exchange_and_add_dispatch(&count_, -n) == n) Free();
#else
        if (count_.fetch_sub(n, std::memory_order_acq_rel) == n) Free();
#endif
    }

private:
    // More references than a block can ever hold values (each takes at least 16 bytes).
    static constexpr int kStock = 1 << 30;

    Block(std::byte* begin, std::byte* end, size_t size) : cur_(begin), end_(end), size_(size) {}
    void Free() noexcept;

    std::byte* cur_;
    std::byte* end_;
    size_t size_;  // of the whole piece of memory, the block included
    int handedOut_ = 0;
#if defined(__GLIBCXX__)
    _Atomic_word count_ = kStock + 1;
#else
    std::atomic<int> count_{kStock + 1};
#endif
};

// The allocator that places a value made by std::allocate_shared, with its control block, in
// a block. The room must be there (Block::Left); a value is default-initialized (its members'
// own starting values, no zeroing first).
template <typename T>
struct BlockAllocator {
    using value_type = T;

    Block* block;

    explicit BlockAllocator(Block* b) noexcept : block(b) {}
    template <typename U>
    BlockAllocator(const BlockAllocator<U>& other) noexcept : block(other.block) {}

    T* allocate(size_t n) {
        void* p = block->TryAllocate(n * sizeof(T));
        if (!p) throw std::bad_alloc();
        block->HandOut();
        return static_cast<T*>(p);
    }
    void deallocate(T*, size_t) noexcept { block->Release(); }

    template <typename U>
    void construct(U* p) {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(static_cast<Args&&>(args)...);
    }

    template <typename U>
    bool operator==(const BlockAllocator<U>& other) const noexcept {
        return block == other.block;
    }
};

// What a value made in a block takes beside itself, at most: its control block and alignment.
inline constexpr size_t kValueOverhead = 48;

}  // namespace tamsel::tars::detail
