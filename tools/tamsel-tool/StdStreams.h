// Binary standard input and output for the tamsel-tool commands that read or write files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <vector>

namespace tamsel::tool {

// All of standard input; none when it cannot be read.
inline std::optional<std::vector<uint8_t>> ReadStdinBytes() {
    std::vector<uint8_t> data;
    uint8_t chunk[1 << 16];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, stdin)) > 0) data.insert(data.end(), chunk, chunk + got);
    if (std::ferror(stdin)) return std::nullopt;
    return data;
}

// False when standard output cannot take the bytes.
inline bool WriteStdoutBytes(std::span<const uint8_t> bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0;
}

}  // namespace tamsel::tool
