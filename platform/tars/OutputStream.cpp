/*
 * Encodes values into a growing byte buffer in the Tars wire format, where a head with type and
 * tag precedes each value. Writers check the tag or count, claim room through Grow, which advances
 * size_, and give back what a shorter form did not use. Lists, maps and structs are only framed
 * here; their contents follow through further calls. A byte list of unknown length is written
 * between BeginBytes and EndBytes, which share its tag through the buffer itself.
 */
#include "platform/tars/OutputStream.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/tars/Errors.h"
#include "platform/tars/TarsStruct.h"

namespace tamsel::tars {

namespace {
// Room that BeginBytes keeps for the heads of a simple list: its head (at most two bytes),
// the element head (one byte) and the count (a head and at most four bytes).
constexpr size_t kBytesHeadRoom = 2 + 1 + 1 + 4;

// A tag below 15 shares the head byte with the type; a larger one needs a second byte.
size_t HeadSize(uint32_t tag) { return tag < 15 ? 1 : 2; }

// Bytes that WriteInt64(value, 0) takes.
size_t IntSize(int64_t value) {
    // Zero is a head without payload. Otherwise the narrowest width counts: 200 does not fit int8,
    // so it takes 3 bytes. This must agree with PutInt, because EndBytes computes its shift from
    // it.
    if (value == 0) return 1;
    if (value >= INT8_MIN && value <= INT8_MAX) return 2;
    if (value >= INT16_MIN && value <= INT16_MAX) return 3;
    if (value >= INT32_MIN && value <= INT32_MAX) return 5;
    return 9;
}

[[noreturn]] void TagTooLarge(uint32_t tag) {
    throw EncodeError("tag is too large: " + std::to_string(tag));
}

void CheckTag(uint32_t tag) {
    if (tag > 255) TagTooLarge(tag);
}

void CheckCount(size_t count) {
    if (count > static_cast<size_t>(INT32_MAX)) throw EncodeError("size too large: " + std::to_string(count));
}
}  // namespace

void OutputStream::CountTooLarge(size_t count) { throw EncodeError("size too large: " + std::to_string(count)); }

namespace {

// A float or double at a tag: its head, then its IEEE bits big-endian.
template <class Bits, class Value>
uint8_t* PutReal(uint8_t* p, TarsType type, uint32_t tag, Value value) {
    p = OutputStream::PutHead(p, type, tag);
    Bits bits;
    std::memcpy(&bits, &value, sizeof bits);
    wire::StoreBig(p, bits);
    return p + sizeof bits;
}
}  // namespace

// Never shrinks. The old buffer is released only after the copy, so a failed allocation leaves the
// stream as it was. Pointers into the buffer are invalid afterwards.
void OutputStream::Reserve(size_t capacity) {
    if (capacity <= capacity_) return;
    std::unique_ptr<uint8_t[]> bigger(new uint8_t[capacity]);
    if (size_) std::memcpy(bigger.get(), data_.get(), size_);
    data_ = std::move(bigger);
    capacity_ = capacity;
}

void OutputStream::GrowSlow(size_t count) {
    // Doubling keeps repeated small writes cheap, while a large write gets what it needs: capacity
    // 256, size 250 and count 1000 give 1250.
    Reserve(std::max({capacity_ * 2, size_ + count, size_t{256}}));
}

void OutputStream::WriteHead(TarsType type, uint32_t tag) {
    CheckTag(tag);
    uint8_t* p = Grow(2);
    // Two bytes are the longest head; the unused part is handed back. Tag 3 takes one byte, so
    // size_ drops by one.
    size_ -= 2 - static_cast<size_t>(OutputStream::PutHead(p, type, tag) - p);
}

void OutputStream::WriteInt64(int64_t value, uint32_t tag) {
    CheckTag(tag);
    // Room for the worst case, a two-byte head and eight payload bytes. 300 at tag 1 uses three,
    // and seven are returned.
    uint8_t* p = Grow(10);
    size_ -= 10 - static_cast<size_t>(OutputStream::PutInt(p, value, tag) - p);
}

void OutputStream::WriteFloat(float value, uint32_t tag) {
    CheckTag(tag);
    PutReal<uint32_t>(Grow(HeadSize(tag) + 4), TarsType::Float, tag, value);
}

void OutputStream::WriteDouble(double value, uint32_t tag) {
    CheckTag(tag);
    PutReal<uint64_t>(Grow(HeadSize(tag) + 8), TarsType::Double, tag, value);
}

void OutputStream::WriteString(std::string_view value, uint32_t tag) {
    CheckTag(tag);
    const size_t n = value.size();
    // The short form has a one-byte length, so 255 bytes still fit and 256 switch to the four-byte
    // length.
    if (n < 256) {
        uint8_t* p = Grow(HeadSize(tag) + 1 + n);
        p = OutputStream::PutHead(p, TarsType::String1, tag);
        *p++ = static_cast<uint8_t>(n);
        if (n) std::memcpy(p, value.data(), n);
    } else {
        if (n > static_cast<size_t>(INT32_MAX)) throw EncodeError("string too long: " + std::to_string(n));
        uint8_t* p = Grow(HeadSize(tag) + 4 + n);
        p = OutputStream::PutHead(p, TarsType::String4, tag);
        wire::StoreBig(p, static_cast<uint32_t>(n));
        std::memcpy(p + 4, value.data(), n);
    }
}

void OutputStream::WriteStruct(const TarsStruct& value, uint32_t tag) {
    WriteStructBegin(tag);
    value.WriteTo(*this);
    WriteStructEnd();
}

// Writes only the head and the count; the caller must follow with exactly that many elements.
void OutputStream::WriteListBegin(size_t count, uint32_t tag) {
    CheckCount(count);
    WriteHead(TarsType::List, tag);
    WriteInt64(static_cast<int64_t>(count), 0);
}

void OutputStream::WriteMapBegin(size_t count, uint32_t tag) {
    CheckCount(count);
    WriteHead(TarsType::Map, tag);
    WriteInt64(static_cast<int64_t>(count), 0);
}

void OutputStream::WriteBytes(std::span<const uint8_t> bytes, uint32_t tag) {
    CheckCount(bytes.size());
    WriteHead(TarsType::SimpleList, tag);
    // One element head serves the whole list; the bytes follow raw, without a head each.
    WriteHead(TarsType::Int8, 0);
    WriteInt64(static_cast<int64_t>(bytes.size()), 0);
    if (!bytes.empty()) WriteRaw(bytes.data(), bytes.size());
}

// Returns an offset rather than a pointer, since later writes may move the buffer. Nested pairs
// must be closed innermost first, because EndBytes takes everything up to the end as its body.
size_t OutputStream::BeginBytes(uint32_t tag) {
    CheckTag(tag);
    const size_t mark = size_;
    Grow(kBytesHeadRoom);
    // The tag waits in the reserved room until EndBytes knows the count.
    data_[mark] = static_cast<uint8_t>(tag);
    return mark;
}

void OutputStream::EndBytes(size_t mark) {
    const uint32_t tag = data_[mark];
    const size_t bodyStart = mark + kBytesHeadRoom;
    const size_t count = size_ - bodyStart;
    CheckCount(count);
    // With tag 3 and 100 bytes the heads take 1 + 1 + 2 = 4 of the 8 reserved bytes, so the body
    // moves down by 4. A tag from 15 up with a count above 32767 fills all 8 and nothing moves.
    const size_t heads = HeadSize(tag) + 1 + IntSize(static_cast<int64_t>(count));
    uint8_t* p = data_.get() + mark;
    p = OutputStream::PutHead(p, TarsType::SimpleList, tag);
    p = OutputStream::PutHead(p, TarsType::Int8, 0);
    p = OutputStream::PutInt(p, static_cast<int64_t>(count), 0);
    // Move the bytes down over the unused part of the reserved room.
    if (heads < kBytesHeadRoom) std::memmove(p, data_.get() + bodyStart, count);
    size_ -= kBytesHeadRoom - heads;
}

void OutputStream::WriteRaw(const void* bytes, size_t count) {
    // Keeps a null pointer with a zero count away from memcpy.
    if (count == 0) return;
    std::memcpy(Grow(count), bytes, count);
}

void OutputStream::WriteUInt32BigEndian(uint32_t value) { wire::StoreBig(Grow(4), value); }

// Overwrites four bytes already written and leaves size_ alone; position + 4 must not exceed the
// size.
void OutputStream::PatchUInt32BigEndian(size_t position, uint32_t value) {
    wire::StoreBig(data_.get() + position, value);
}

}  // namespace tamsel::tars
