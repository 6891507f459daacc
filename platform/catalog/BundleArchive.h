// The bundle file: a flat archive of named assets.
//
// Layout (integers little-endian):
//   "TSLB" magic, u32 format version (1), u32 entry count,
//   per entry: u16 name length, name bytes (UTF-8, no NUL), u64 data length, data bytes,
//   32 bytes: SHA-256 of everything before them.
// Reading checks the magic, the version, every length against the bytes left, that names
// are unique and not empty, that nothing trails, and the closing digest; a truncated or
// altered file is refused as a whole. Names are asset keys, never paths on disk.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Tamsel::Catalog {

class BundleArchive {
public:
    // Parses an archive; on failure returns empty and says why in `error`.
    static std::shared_ptr<BundleArchive> Read(std::string_view bytes, std::string& error);
    static std::string Write(const std::map<std::string, std::string>& entries);

    bool Contains(const std::string& name) const { return entries_.count(name) != 0; }
    // The bytes of an entry, or none.
    const std::string* Find(const std::string& name) const;
    const std::map<std::string, std::string>& entries() const { return entries_; }

private:
    std::map<std::string, std::string> entries_;
};

}  // namespace Tamsel::Catalog
