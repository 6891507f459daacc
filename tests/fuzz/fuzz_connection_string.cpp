// Fuzz target for the store's connection strings: a string that is taken must give a plain
// file path that SQLite will not read as a URI, without options, NUL bytes or emptiness.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "shell/store/ConnectionString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Tamsel::ConnectionStringParts parts = Tamsel::ParseConnectionString(text);
    if (!parts.ok) {
        if (parts.error.empty()) {
            std::fprintf(stderr, "fuzz_connection_string: refused without a reason\n");
            std::abort();
        }
        return 0;
    }
    const std::string_view path = parts.path;
    const bool uriLike = path.size() >= 5 && (path[0] | 0x20) == 'f' && (path[1] | 0x20) == 'i' &&
                         (path[2] | 0x20) == 'l' && (path[3] | 0x20) == 'e' && path[4] == ':';
    if (path.empty() || uriLike || path.find(';') != path.npos || path.find('\0') != path.npos ||
        text.substr(0, 9) != "URI=file:") {
        std::fprintf(stderr, "fuzz_connection_string: taken string gives a path it must not\n");
        std::abort();
    }
    return 0;
}
