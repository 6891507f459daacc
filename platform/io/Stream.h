// A byte stream as the class library has one: a position, reads that may return fewer bytes
// than asked (0 only at the end), writes that take every byte or throw IOError, and an open
// state. A stream that is closed throws IOError on every use but Close and IsOpen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace Tamsel::IO {

class Stream {
public:
    Stream() = default;
    virtual ~Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    virtual bool CanRead() const = 0;
    virtual bool CanWrite() const = 0;
    virtual bool CanSeek() const = 0;
    virtual bool IsOpen() const = 0;

    virtual int64_t Length() const = 0;
    virtual int64_t Position() const = 0;
    // Moves to a byte offset from the start; a negative offset throws IOError.
    virtual void Seek(int64_t position) = 0;

    virtual size_t Read(std::span<uint8_t> buffer) = 0;
    virtual void Write(std::span<const uint8_t> bytes) = 0;
    virtual void Flush() {}
    // Ends the stream; closing twice does nothing. A failure to put the last bytes away throws
    // IOError, and the stream is closed all the same.
    virtual void Close() = 0;

    // Reads exactly buffer.size() bytes, or throws IOError when the stream ends first.
    void ReadExactly(std::span<uint8_t> buffer);
    // Reads from the position to the end and writes everything into `destination`.
    void CopyTo(Stream& destination, size_t bufferSize = 81920);
};

}  // namespace Tamsel::IO
