/*
 * Packs a map of named byte strings into one bundle string and unpacks it again. Write appends
 * header, entries and a closing digest in that order. Read first compares the digest over the
 * whole body, then walks the same fields with a bounds-checked cursor and fills a new archive. The
 * archive is handed out only when the last byte is accounted for, so callers get a complete bundle
 * or none.
 */
#include "platform/catalog/BundleArchive.h"

#include <cstdint>
#include <cstring>

#include "platform/catalog/Sha256.h"

namespace Tamsel::Catalog {
namespace {

constexpr char kMagic[4] = {'T', 'S', 'L', 'B'};
constexpr uint32_t kVersion = 1;
constexpr size_t kDigestBytes = 32;

void PutInt(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    // Returns false and leaves the cursor alone when fewer than `bytes` remain. The lowest byte
    // comes first: 2C 01 reads as 44 + 256 = 300.
    bool Int(uint64_t& value, int bytes) {
        if (left() < static_cast<size_t>(bytes)) return false;
        value = 0;
        // The cast to unsigned char stops a byte of 0x80 or more from being sign-extended over the
        // higher bits.
        for (int i = 0; i < bytes; ++i) value |= static_cast<uint64_t>(static_cast<unsigned char>(bytes_[pos_ + i])) << (8 * i);
        pos_ += bytes;
        return true;
    }
    bool Bytes(std::string& out, uint64_t count) {
        // Compares with what is left instead of adding to the position, so a huge 64-bit count
        // cannot wrap around and pass.
        if (left() < count) return false;
        out.assign(bytes_.substr(pos_, count));
        pos_ += count;
        return true;
    }
    size_t left() const { return bytes_.size() - pos_; }

private:
    std::string_view bytes_;
    size_t pos_ = 0;
};

}  // namespace

std::string BundleArchive::Write(const std::map<std::string, std::string>& entries) {
    std::string out(kMagic, 4);
    PutInt(out, kVersion, 4);
    PutInt(out, entries.size(), 4);
    for (const auto& [name, data] : entries) {
        PutInt(out, name.size(), 2);
        out += name;
        PutInt(out, data.size(), 8);
        out += data;
    }
    // The digest is computed from the text so far and then appended, so it does not cover itself.
    out += Sha256Raw(out);
    return out;
}

std::shared_ptr<BundleArchive> BundleArchive::Read(std::string_view bytes, std::string& error) {
    // 12 bytes of magic, version and count plus the digest make 44, the size of a bundle without
    // entries. The size is tested first so that memcmp has four bytes to look at.
    if (bytes.size() < 12 + kDigestBytes || std::memcmp(bytes.data(), kMagic, 4) != 0) {
        error = bytes.size() < 12 + kDigestBytes ? "bundle is truncated" : "not a bundle (bad magic)";
        return nullptr;
    }
    const std::string_view body = bytes.substr(0, bytes.size() - kDigestBytes);
    if (Sha256Raw(body) != bytes.substr(body.size())) {
        error = "bundle is corrupt or truncated (digest mismatch)";
        return nullptr;
    }
    Reader reader(body.substr(4));
    uint64_t version = 0, count = 0;
    // The results can be ignored: the size check above leaves at least these 8 bytes after the
    // magic.
    reader.Int(version, 4);
    reader.Int(count, 4);
    if (version != kVersion) {
        error = "unsupported bundle version " + std::to_string(version);
        return nullptr;
    }
    auto archive = std::make_shared<BundleArchive>();
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t nameLength = 0, dataLength = 0;
        std::string name, data;
        if (!reader.Int(nameLength, 2) || !reader.Bytes(name, nameLength) || !reader.Int(dataLength, 8) ||
            !reader.Bytes(data, dataLength)) {
            error = "bundle entry " + std::to_string(i) + " runs past the end";
            return nullptr;
        }
        if (name.empty() || name.find('\0') != std::string::npos) {
            error = "bundle entry " + std::to_string(i) + " has an invalid name";
            return nullptr;
        }
        if (!archive->entries_.emplace(std::move(name), std::move(data)).second) {
            error = "bundle entry " + std::to_string(i) + " repeats a name";
            return nullptr;
        }
    }
    if (reader.left() != 0) {
        error = "bundle has trailing bytes";
        return nullptr;
    }
    return archive;
}

const std::string* BundleArchive::Find(const std::string& name) const {
    auto it = entries_.find(name);
    // The pointer leads into the archive's own map, so it must not outlive the archive.
    return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace Tamsel::Catalog
