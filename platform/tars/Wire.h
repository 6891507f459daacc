// The Tars wire format's type codes and big-endian loads and stores (memcpy and byte swaps).
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace tamsel::tars {

// Type codes of a field head: the low four bits of its first byte.
enum class TarsType : uint8_t {
    Int8 = 0,
    Int16 = 1,
    Int32 = 2,
    Int64 = 3,
    Float = 4,
    Double = 5,
    String1 = 6,
    String4 = 7,
    Map = 8,
    List = 9,
    StructBegin = 10,
    StructEnd = 11,
    Zero = 12,
    SimpleList = 13,
};

namespace wire {

inline uint16_t ToBig(uint16_t v) {
    if constexpr (std::endian::native == std::endian::little) return __builtin_bswap16(v);
    return v;
}
inline uint32_t ToBig(uint32_t v) {
    if constexpr (std::endian::native == std::endian::little) return __builtin_bswap32(v);
    return v;
}
inline uint64_t ToBig(uint64_t v) {
    if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(v);
    return v;
}

template <typename U>
inline U LoadBig(const uint8_t* p) {
    U v;
    std::memcpy(&v, p, sizeof v);
    return ToBig(v);
}

template <typename U>
inline void StoreBig(uint8_t* p, U v) {
    v = ToBig(v);
    std::memcpy(p, &v, sizeof v);
}

}  // namespace wire
}  // namespace tamsel::tars
