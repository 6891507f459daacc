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
// holds any other character or an odd number of digits; then `error`, when given, says where
// and why: "'g' at offset 3 is not a hex digit", "a 0x prefix at offset 0 (give the digits
// alone)", "an odd number of hex digits (7)" (offsets count characters of the text from 0).
std::optional<std::vector<uint8_t>> FromHex(std::string_view text, std::string* error = nullptr);

}  // namespace tamsel::tars
