// Limits of the Tars and TUP decoders: every bound that hostile input could otherwise stretch.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tamsel::tars {

struct DecodeOptions {
    // Deepest nesting of records, lists and maps, counted together (the record of the wrapped
    // encoding counts as one level), while reading and while skipping unknown fields. Blocks
    // stack exhaustion: each level is a frame of the recursive reader, and input that opens
    // thousands of struct-begin or list heads would otherwise run the stack out.
    uint32_t maxDepth = 64;

    // Longest string, in bytes, that a type 7 head may announce (100 MiB, the protocol's limit).
    // Blocks one oversized allocation and copy for a single text; a longer length fails with
    // "string too long: " and the length even when the input would hold it.
    uint32_t maxStringLength = 104857600;

    // Largest input that a decode accepts at all (a bare or wrapped record, a TUP packet).
    // Blocks work in proportion to an absurd buffer handed in from outside. It is above
    // maxStringLength so that the largest legal string still fits.
    size_t maxInputSize = size_t{128} << 20;

    // Most elements that a list read by hand-written code (InputStream::ReserveHint) reserves
    // room for ahead of reading them. Generated records reserve exactly, since the memory
    // budget below has already been charged for the whole list.
    size_t maxReserve = 65536;

    // The memory budget of one decode: the bytes that the decoded values take in memory
    // (records, list and map elements, string buffers, counted as they are created) may not
    // exceed the smaller of memoryPerInputByte times the input size plus memoryBase, and
    // memoryCap. Past it the decode fails with "memory budget exceeded: " and the budget.
    // Blocks input that is small on the wire but huge in memory: an empty record takes two
    // bytes of input and hundreds of bytes in memory, so a list of a million of them would
    // otherwise take hundreds of times its own size. The default leaves room for sparse
    // records from peers that leave default fields out; the base lets a small input hold many
    // such records.
    size_t memoryPerInputByte = 64;
    size_t memoryBase = size_t{1} << 20;
    size_t memoryCap = size_t{256} << 20;

    // The budget of a decode of `inputSize` bytes by the rule above.
    size_t MemoryBudget(size_t inputSize) const {
        const size_t scaled = inputSize > (SIZE_MAX - memoryBase) / (memoryPerInputByte ? memoryPerInputByte : 1)
                                  ? SIZE_MAX
                                  : inputSize * memoryPerInputByte + memoryBase;
        return scaled < memoryCap ? scaled : memoryCap;
    }
};

// The options that every decode uses unless the caller passes its own.
inline constexpr DecodeOptions kDefaultDecodeOptions{};

}  // namespace tamsel::tars
