// A stream over a growable block of memory. Writing past the end extends it (a gap left by a
// seek past the end reads as zeros); ToArray and View still work once it is closed, as the
// class library's memory stream does, so a caller can take the bytes after closing.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/io/Stream.h"

namespace Tamsel::IO {

class MemoryStream : public Stream {
public:
    MemoryStream() = default;
    // A stream holding these bytes, at position 0.
    explicit MemoryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

    bool CanRead() const override { return open_; }
    bool CanWrite() const override { return open_; }
    bool CanSeek() const override { return open_; }
    bool IsOpen() const override { return open_; }

    int64_t Length() const override;
    int64_t Position() const override;
    void Seek(int64_t position) override;
    size_t Read(std::span<uint8_t> buffer) override;
    void Write(std::span<const uint8_t> bytes) override;
    void Close() override { open_ = false; }

    // Room for this many bytes in all, so that writing up to it does not reallocate.
    void Reserve(size_t bytes) { bytes_.reserve(bytes); }
    // A copy of every byte, whatever the position.
    std::vector<uint8_t> ToArray() const { return bytes_; }
    std::span<const uint8_t> View() const { return bytes_; }

private:
    void CheckOpen() const;

    std::vector<uint8_t> bytes_;
    size_t position_ = 0;
    bool open_ = true;
};

}  // namespace Tamsel::IO
