/*
 * Keeps the stream's bytes in one vector and a position that Read and Write share and advance.
 * Seek may put the position past the end: Read then returns 0, and the next non-empty Write fills
 * the gap.
 */
#include "platform/io/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "platform/io/IOError.h"

namespace Tamsel::IO {

void MemoryStream::CheckOpen() const {
    if (!open_) throw IOError("the memory stream is closed");
}

int64_t MemoryStream::Length() const {
    CheckOpen();
    return static_cast<int64_t>(bytes_.size());
}

int64_t MemoryStream::Position() const {
    CheckOpen();
    return static_cast<int64_t>(position_);
}

void MemoryStream::Seek(int64_t position) {
    CheckOpen();
    if (position < 0) throw IOError("cannot seek a memory stream to " + std::to_string(position));
    position_ = static_cast<size_t>(position);
}

size_t MemoryStream::Read(std::span<uint8_t> buffer) {
    CheckOpen();
    if (position_ >= bytes_.size()) return 0;
    const size_t count = std::min(buffer.size(), bytes_.size() - position_);
    std::memcpy(buffer.data(), bytes_.data() + position_, count);
    position_ += count;
    return count;
}

void MemoryStream::Write(std::span<const uint8_t> bytes) {
    CheckOpen();
    if (bytes.empty()) return;
    // The limit is half the range of size_t, so the end still fits the signed 64-bit offsets of
    // Length and Position. Comparing by subtraction keeps the sum below from wrapping around.
    if (bytes.size() > std::numeric_limits<size_t>::max() / 2 - position_) {
        throw IOError("a memory stream cannot grow past " + std::to_string(position_) + " + " +
                      std::to_string(bytes.size()) + " bytes");
    }
    const size_t end = position_ + bytes.size();
    // With 4 bytes held and the position at 6, writing 2 bytes resizes to 8 and leaves bytes 4 and
    // 5 zero.
    if (end > bytes_.size()) bytes_.resize(end);
    std::memcpy(bytes_.data() + position_, bytes.data(), bytes.size());
    position_ = end;
}

}  // namespace Tamsel::IO
