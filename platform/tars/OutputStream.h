// Tars output stream: appends field heads and values to a growable buffer that can be reused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/tars/Wire.h"

namespace tamsel {
class TarsStruct;
}

namespace tamsel::tars {

// Writes by the Tars write rules: smallest integer width, zero heads, one- or
// four-byte string lengths, nested structures, lists and maps. Clear() keeps the buffer, so
// an encode into a reused stream allocates nothing once the buffer has grown to size.
class OutputStream {
public:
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

    // Raw appends, for framing around Tars values (the TUP length, for example).
    void WriteRaw(const void* bytes, size_t count);
    void WriteUInt32BigEndian(uint32_t value);
    void PatchUInt32BigEndian(size_t position, uint32_t value);

private:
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
