// Addresses of catalogs and bundles: remote (http, https) or local (a path or file:// URL),
// and the rule that a name taken from a catalog stays inside the folder it is resolved in.
#pragma once

#include <string>
#include <string_view>

namespace Tamsel::Catalog {

bool IsRemoteAddress(std::string_view address);
// The local path of a local address ("file://" stripped).
std::string LocalPath(std::string_view address);
// A relative path of plain components: not empty, not absolute, no "..", ".", empty
// components, backslashes, colons, percent signs or control characters. Only such paths are
// joined to a base. A percent sign is refused because a server decodes escapes after this
// check: "%2e%2e/secret" would reach it as "../secret".
bool IsContainedRelativePath(std::string_view path);
// The folder part of an address ("https://h/a/catalog.json" -> "https://h/a").
std::string AddressFolder(std::string_view address);
std::string JoinAddress(std::string_view folder, std::string_view relative);
// The companion hash file of a catalog ("x/catalog.json" -> "x/catalog.hash").
std::string CatalogHashAddress(std::string_view catalogAddress);
std::string ReadWholeFile(const std::string& path, bool& ok);
// Writes through a temporary file and a rename, so readers never see half a file.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace Tamsel::Catalog
