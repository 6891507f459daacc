// Lower-case hex text of encoded bytes, as the tools and tests exchange them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tamsel::tars {

std::string ToHex(std::span<const uint8_t> bytes);

// Reads hex digits of either case; white space between them is skipped. Empty when the text
// holds any other character or an odd number of digits.
std::optional<std::vector<uint8_t>> FromHex(std::string_view text);

}  // namespace tamsel::tars
