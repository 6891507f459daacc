// Fuzz target for the store's connection strings: a string that is taken must begin with
// "URI=file:" and give a plain file path that SQLite will not read as a URI, with no options,
// NUL bytes or emptiness; a refused one must say why.
#include <cctype>
#include <cstdint>
#include <string_view>

#include "shell/store/ConnectionString.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

void Broken(const char* what) { tamsel::fuzz::Broken("connection_string", what); }

bool UriLike(std::string_view path) {
    constexpr std::string_view kScheme = "file:";
    if (path.size() < kScheme.size()) return false;
    for (size_t i = 0; i < kScheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(path[i])) != kScheme[i]) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Tamsel::ConnectionStringParts parts = Tamsel::ParseConnectionString(text);
    if (!parts.ok) {
        if (parts.error.empty()) Broken("refused without a reason");
        return 0;
    }
    const std::string_view path = parts.path;
    if (text.substr(0, 9) != "URI=file:") Broken("taken without the header");
    if (path.empty()) Broken("taken with an empty path");
    if (UriLike(path)) Broken("the path would be read as a URI");
    if (path.find(';') != path.npos) Broken("the path carries options");
    if (path.find('\0') != path.npos) Broken("the path holds a NUL byte");
    return 0;
}
