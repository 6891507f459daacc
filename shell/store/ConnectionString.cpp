/*
 * Checks a connection string step by step and returns either the path for SQLite or the reason for
 * refusal. The first rule broken decides the error, and nothing is thrown.
 */
#include "shell/store/ConnectionString.h"

#include <algorithm>
#include <cctype>

namespace Tamsel {
namespace {

constexpr std::string_view kHeader = "URI=file:";

// `prefix` in lower case.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    // The length is compared first, so a shorter text never matches. Taking the bytes as unsigned
    // char keeps tolower defined for non-ASCII characters.
    return text.size() >= prefix.size() &&
           std::ranges::equal(text.substr(0, prefix.size()), prefix,
                              [](unsigned char a, char b) { return std::tolower(a) == b; });
}

ConnectionStringParts Refuse(std::string error) {
    // ok stays false by default, so callers must test it before using the path.
    ConnectionStringParts parts;
    parts.error = std::move(error);
    return parts;
}

}  // namespace

ConnectionStringParts ParseConnectionString(std::string_view connectionString) {
    // The header is matched with exact case; a string shorter than it simply compares unequal.
    if (connectionString.substr(0, kHeader.size()) != kHeader) {
        return Refuse("the connection string must begin with \"URI=file:\" followed by the database path");
    }
    std::string_view path = connectionString.substr(kHeader.size());
    if (path.find(';') != std::string_view::npos) {
        return Refuse("the connection string takes no options after the database path (\";\" is not allowed)");
    }
    if (path.empty()) return Refuse("the connection string names no database path after \"URI=file:\"");
    // SQLite receives the path as a C string, which would end at the NUL and name another file.
    if (path.find('\0') != std::string_view::npos) return Refuse("the database path holds a NUL character");
    ConnectionStringParts parts;
    parts.ok = true;
    // SQLite reads a name that begins with "file:" as a URI of its own; "./" keeps it a path.
    parts.path = StartsWithIgnoringCase(path, "file:") ? "./" + std::string(path) : std::string(path);
    return parts;
}

}  // namespace Tamsel
