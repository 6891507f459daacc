// Where a JSON text stops parsing, for the errors of the content files that are JSON.
#pragma once

#include <string>
#include <string_view>

namespace Tamsel::Catalog {

// " (line L, column C: what the parser expected)" when `text` is not JSON, else empty.
std::string JsonSyntaxPlace(std::string_view text);

}  // namespace Tamsel::Catalog
