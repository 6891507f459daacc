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
    // Blocks work and memory in proportion to an absurd buffer handed in from outside: since
    // every count and length is checked against the bytes left, this caps everything a decode
    // can reserve. It is above maxStringLength so that the largest legal string still fits.
    size_t maxInputSize = size_t{128} << 20;

    // Most elements that a list read reserves room for ahead of reading them. The count
    // itself is already checked against the bytes left (one byte per element at least), but
    // an element in memory is larger than its smallest encoding (a text element is tens of
    // bytes), so an honest-looking count could still reserve many times the input. Blocks that
    // multiplication; longer lists simply grow as their elements arrive.
    size_t maxReserve = 65536;
};

// The options that every decode uses unless the caller passes its own.
inline constexpr DecodeOptions kDefaultDecodeOptions{};

}  // namespace tamsel::tars
