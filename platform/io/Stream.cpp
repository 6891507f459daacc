/*
 * Builds the two bulk operations on the virtual Read and Write, looping because one Read may
 * deliver only part of what was asked.
 */
#include "platform/io/Stream.h"

#include <string>
#include <vector>

#include "platform/io/IOError.h"

namespace Tamsel::IO {

void Stream::ReadExactly(std::span<uint8_t> buffer) {
    size_t done = 0;
    while (done < buffer.size()) {
        const size_t got = Read(buffer.subspan(done));
        if (got == 0) {
            throw IOError("the stream ended after " + std::to_string(done) + " of " + std::to_string(buffer.size()) +
                          " bytes");
        }
        done += got;
    }
}

void Stream::CopyTo(Stream& destination, size_t bufferSize) {
    // An empty buffer would make Read return 0, which the loop takes for the end, so the size is
    // at least 1.
    std::vector<uint8_t> buffer(bufferSize == 0 ? 1 : bufferSize);
    for (;;) {
        const size_t got = Read(buffer);
        if (got == 0) return;
        destination.Write(std::span<const uint8_t>(buffer.data(), got));
    }
}

}  // namespace Tamsel::IO
