// SHA-256 of bytes as lower-case hex: the identity of a bundle and of a catalog's content.
#pragma once

#include <string>
#include <string_view>

namespace Tamsel::Catalog {

// The 32 raw digest bytes.
std::string Sha256Raw(std::string_view bytes);
std::string Sha256Hex(std::string_view bytes);
// 64 lower-case hex digits: the only shape a bundle hash may take (it names a cache file).
bool IsSha256Hex(std::string_view text);

}  // namespace Tamsel::Catalog
