// Tars output stream: appends field heads and values to a growable buffer that can be reused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tars/InputStream.h"  // TAMSEL_TARS_INLINE
#include "platform/tars/Wire.h"

namespace tamsel {
class TarsStruct;
}

namespace tamsel::tars {

// Writes by the Tars write rules: smallest integer width, zero heads, one- or
// four-byte string lengths, nested structures, lists and maps. Clear() keeps the buffer, so
// an encode into a reused stream allocates nothing once the buffer has grown to size.
//
// Generated records call Write(tag, member) once per field, inline: a string, record or
// list that is none writes nothing, a none map writes an empty map. Inside lists and maps
// every element is written (a none record as an empty record, a none list or map as an empty
// one), since the reader requires each.
class OutputStream {
public:
    // --- Fields of generated records (tags below 256) ----------------------------------
    TAMSEL_TARS_INLINE void Write(uint32_t tag, int64_t value) { size_ = PutInt(Ensure(10), value, tag) - data_.get(); }
    TAMSEL_TARS_INLINE void Write(uint32_t tag, int32_t value) { Write(tag, static_cast<int64_t>(value)); }
    TAMSEL_TARS_INLINE void Write(uint32_t tag, bool value) { Write(tag, static_cast<int64_t>(value ? 1 : 0)); }
    void Write(uint32_t tag, float value) { WriteFloat(value, tag); }
    void Write(uint32_t tag, double value) { WriteDouble(value, tag); }
    TAMSEL_TARS_INLINE void Write(uint32_t tag, const std::optional<std::string>& value) {
        if (value) Write(tag, *value);
    }
    TAMSEL_TARS_INLINE void Write(uint32_t tag, const std::string& value) {
        const size_t n = value.size();
        if (n > 15) return Write(tag, std::string_view(value));
        // A text in the string's own small buffer: its 16 bytes copied whole (capacity() + 1
        // bytes are always there to read), which beats a call for a few bytes.
        uint8_t* p = PutHead(Ensure(3 + 16), TarsType::String1, tag);
        *p++ = static_cast<uint8_t>(n);
        std::memcpy(p, value.data(), 16);
        size_ = p + n - data_.get();
    }
    TAMSEL_TARS_INLINE void Write(uint32_t tag, std::string_view value) {
        const size_t n = value.size();
        if (n >= 256) return WriteString(value, tag);
        uint8_t* p = PutHead(Ensure(3 + n), TarsType::String1, tag);
        *p++ = static_cast<uint8_t>(n);
        std::memcpy(p, value.data(), n);
        size_ = p + n - data_.get();
    }
    template <typename T>
    TAMSEL_TARS_INLINE void Write(uint32_t tag, const std::shared_ptr<T>& value) {
        if (value) Record(tag, *value);
    }
    template <typename E>
    void Write(uint32_t tag, const std::shared_ptr<std::vector<E>>& value) {
        if (value) List(tag, *value);
    }
    template <typename K, typename V>
    void Write(uint32_t tag, const std::shared_ptr<std::map<K, V>>& value) {
        MapOf(tag, value.get());
    }

    OutputStream() = default;
    explicit OutputStream(size_t reserve) { Reserve(reserve); }
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;
    OutputStream(OutputStream&& other) noexcept
        : data_(std::move(other.data_)), size_(other.size_), capacity_(other.capacity_) {
        other.size_ = other.capacity_ = 0;
    }
    OutputStream& operator=(OutputStream&& other) noexcept {
        data_ = std::move(other.data_);
        size_ = other.size_;
        capacity_ = other.capacity_;
        other.size_ = other.capacity_ = 0;
        return *this;
    }

    void Clear() { size_ = 0; }
    void Reserve(size_t capacity);
    const uint8_t* data() const { return data_.get(); }
    size_t size() const { return size_; }
    std::span<const uint8_t> Bytes() const { return {data_.get(), size_}; }
    std::vector<uint8_t> ToVector() const { return {data_.get(), data_.get() + size_}; }

    // A head of one byte (tag below 15) or two bytes; a tag above 255 fails with
    // "tag is too large: " and the tag.
    void WriteHead(TarsType type, uint32_t tag);

    void WriteInt32(int32_t value, uint32_t tag) { WriteInt64(value, tag); }
    void WriteInt64(int64_t value, uint32_t tag);
    void WriteBool(bool value, uint32_t tag) { WriteInt64(value ? 1 : 0, tag); }
    void WriteFloat(float value, uint32_t tag);
    void WriteDouble(double value, uint32_t tag);
    void WriteString(std::string_view value, uint32_t tag);

    // A nested record: struct begin at the tag, the record's bare encoding, struct end at 0.
    void WriteStruct(const TarsStruct& value, uint32_t tag);
    void WriteStructBegin(uint32_t tag) { WriteHead(TarsType::StructBegin, tag); }
    void WriteStructEnd() { WriteHead(TarsType::StructEnd, 0); }

    // A list or map head at the tag, then the element or entry count as an int32 at tag 0;
    // the caller writes the elements at tag 0 (map keys at 0, values at 1).
    void WriteListBegin(size_t count, uint32_t tag);
    void WriteMapBegin(size_t count, uint32_t tag);

    // A simple list (type 13): the element head (one-byte integers), the byte count, the bytes.
    void WriteBytes(std::span<const uint8_t> bytes, uint32_t tag);

    // A simple list whose bytes are written in place afterwards: BeginBytes returns a mark,
    // the caller appends the bytes, EndBytes writes the heads and the count before them.
    size_t BeginBytes(uint32_t tag);
    void EndBytes(size_t mark);

    // A head, and an integer at a tag in its smallest form, written at p (the room is there);
    // both return the end of what they wrote.
    static TAMSEL_TARS_INLINE uint8_t* PutHead(uint8_t* p, TarsType type, uint32_t tag) {
        const auto t = static_cast<uint8_t>(type);
        if (tag < 15) {
            *p++ = static_cast<uint8_t>(tag << 4) | t;
        } else {
            *p++ = 0xF0 | t;
            *p++ = static_cast<uint8_t>(tag);
        }
        return p;
    }
    static TAMSEL_TARS_INLINE uint8_t* PutInt(uint8_t* p, int64_t value, uint32_t tag) {
        if (value == 0) return PutHead(p, TarsType::Zero, tag);
        if (value >= INT8_MIN && value <= INT8_MAX) {
            p = PutHead(p, TarsType::Int8, tag);
            *p = static_cast<uint8_t>(static_cast<int8_t>(value));
            return p + 1;
        }
        if (value >= INT16_MIN && value <= INT16_MAX) {
            p = PutHead(p, TarsType::Int16, tag);
            wire::StoreBig(p, static_cast<uint16_t>(static_cast<int16_t>(value)));
            return p + 2;
        }
        if (value >= INT32_MIN && value <= INT32_MAX) {
            p = PutHead(p, TarsType::Int32, tag);
            wire::StoreBig(p, static_cast<uint32_t>(static_cast<int32_t>(value)));
            return p + 4;
        }
        p = PutHead(p, TarsType::Int64, tag);
        wire::StoreBig(p, static_cast<uint64_t>(value));
        return p + 8;
    }

    // Raw appends, for framing around Tars values (the TUP length, for example).
    void WriteRaw(const void* bytes, size_t count);
    void WriteUInt32BigEndian(uint32_t value);
    void PatchUInt32BigEndian(size_t position, uint32_t value);

private:
    // Room for `count` more bytes; returns where they start (the size is not moved).
    TAMSEL_TARS_INLINE uint8_t* Ensure(size_t count) {
        if (count > capacity_ - size_) GrowSlow(count);
        return data_.get() + size_;
    }
    template <typename T>
    TAMSEL_TARS_INLINE void Record(uint32_t tag, const T& value) {
        size_ = PutHead(Ensure(2), TarsType::StructBegin, tag) - data_.get();
        value.T::WriteTo(*this);
        *Ensure(1) = static_cast<uint8_t>(TarsType::StructEnd);
        ++size_;
    }
    TAMSEL_TARS_INLINE void Count(TarsType type, uint32_t tag, size_t count) {
        if (count > static_cast<size_t>(INT32_MAX)) CountTooLarge(count);
        size_ = PutInt(PutHead(Ensure(12), type, tag), static_cast<int64_t>(count), 0) - data_.get();
    }
    template <typename E>
    TAMSEL_TARS_NOINLINE void List(uint32_t tag, const std::vector<E>& list) {
        Count(TarsType::List, tag, list.size());
        for (const auto& e : list) Element(0, e);
    }
    template <typename M>
    TAMSEL_TARS_NOINLINE void MapOf(uint32_t tag, const M* map) {
        Count(TarsType::Map, tag, map ? map->size() : 0);
        if (!map) return;
        for (const auto& [key, value] : *map) {
            Element(0, key);
            Element(1, value);
        }
    }
    // List elements and map keys and values: always written.
    void Element(uint32_t tag, int64_t value) { Write(tag, value); }
    void Element(uint32_t tag, int32_t value) { Write(tag, value); }
    void Element(uint32_t tag, bool value) { Write(tag, value); }
    void Element(uint32_t tag, float value) { Write(tag, value); }
    void Element(uint32_t tag, double value) { Write(tag, value); }
    void Element(uint32_t tag, const std::string& value) { Write(tag, value); }
    template <typename T>
    void Element(uint32_t tag, const std::shared_ptr<T>& value) {
        if (value) {
            Record(tag, *value);
        } else {
            WriteStructBegin(tag);
            WriteStructEnd();
        }
    }
    template <typename E>
    void Element(uint32_t tag, const std::shared_ptr<std::vector<E>>& value) {
        if (value) {
            List(tag, *value);
        } else {
            Count(TarsType::List, tag, 0);
        }
    }
    template <typename K, typename V>
    void Element(uint32_t tag, const std::shared_ptr<std::map<K, V>>& value) {
        MapOf(tag, value.get());
    }
    [[noreturn]] static void CountTooLarge(size_t count);

    uint8_t* Grow(size_t count) {
        if (count > capacity_ - size_) GrowSlow(count);
        uint8_t* p = data_.get() + size_;
        size_ += count;
        return p;
    }
    void GrowSlow(size_t count);

    std::unique_ptr<uint8_t[]> data_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

}  // namespace tamsel::tars
