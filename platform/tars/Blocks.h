// The memory of decoded values: blocks that hold many records (or lists, or maps) at once,
// each with one reference count that every handle pointing into it shares.
//
// A decode puts each value it creates in a block of its nesting level: the records nested in
// the record being read in one block, the elements of its lists in the next, their nested
// records in the one after, and so on. A handle (std::shared_ptr) to a value is an aliasing
// handle of its block: it keeps the whole block alive, never more. Handles always point one
// level down, from the value that holds them to a deeper block, so blocks never keep
// themselves alive; a block goes when the last handle into it goes, and then destroys its
// values, which lets go of the deeper blocks in turn. (A caller who stores a handle into a
// value of the same block or a deeper one of the same decode makes a cycle that keeps those
// blocks alive; records are not stored that way into records of their own decode.)
//
// Blocks come from a small per-thread cache of recently freed blocks, so a decode that fits in
// cached blocks asks the heap for nothing but its strings and list buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace tamsel::tars::detail {

class Block {
public:
    // The objects of one type that a block destroys when it goes, newest first.
    struct Cleanup {
        Cleanup* next;
        void (*destroy)(void* first, size_t count);
        void* first;
        size_t count;  // how many of them have been constructed so far
    };

    Block(std::byte* begin, std::byte* end) : cur_(begin), end_(end) {}
    ~Block();
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    // Room for `count` objects of type T, not constructed, and the cleanup entry that counts
    // them; null when the block has no room for them. The caller constructs them in order and
    // adds one to the entry's count for each. Objects of one type that follow each other in a
    // block share one entry.
    template <typename T>
    Cleanup* Reserve(size_t count, T*& first) {
        static_assert(alignof(T) <= kAlign && sizeof(T) % alignof(T) == 0);
        const size_t left = static_cast<size_t>(end_ - cur_);
        if (count > left / sizeof(T)) return nullptr;
        if (cleanups_ && cleanups_->destroy == &Destroy<T> &&
            static_cast<std::byte*>(cleanups_->first) + cleanups_->count * sizeof(T) == cur_) {
            first = reinterpret_cast<T*>(cur_);
            cur_ += count * sizeof(T);
            return cleanups_;
        }
        const size_t start = (Align(cur_, alignof(Cleanup)) - cur_) + sizeof(Cleanup);
        const size_t pad = static_cast<size_t>(Align(cur_ + start, alignof(T)) - cur_);
        if (pad > left || count > (left - pad) / sizeof(T)) return nullptr;
        auto* cleanup = reinterpret_cast<Cleanup*>(Align(cur_, alignof(Cleanup)));
        first = reinterpret_cast<T*>(cur_ + pad);
        cleanup->next = cleanups_;
        cleanup->destroy = &Destroy<T>;
        cleanup->first = first;
        cleanup->count = 0;
        cleanups_ = cleanup;
        cur_ += pad + count * sizeof(T);
        return cleanup;
    }

    // The bytes that Reserve<T>(count) takes at most, for sizing a new block.
    template <typename T>
    static size_t Footprint(size_t count) {
        return sizeof(Cleanup) + 2 * kAlign + count * sizeof(T);
    }

    static constexpr size_t kAlign = 16;

private:
    static std::byte* Align(std::byte* p, size_t alignment) {
        return reinterpret_cast<std::byte*>((reinterpret_cast<uintptr_t>(p) + alignment - 1) & ~(alignment - 1));
    }

    template <typename T>
    static void Destroy(void* first, size_t count) {
        T* items = static_cast<T*>(first);
        for (size_t i = count; i-- > 0;) items[i].~T();
    }

    std::byte* cur_;
    std::byte* end_;
    Cleanup* cleanups_ = nullptr;
};

// A block with room for at least `room` bytes of objects (more when its size class has more).
std::shared_ptr<Block> NewBlock(size_t room);

}  // namespace tamsel::tars::detail
