// Base64 (the standard alphabet, with padding) through nettle, for the records and frames that
// travel to and from the host as text. Decoding accepts the line breaks that host encoders
// put into long texts and refuses everything else that is not base64.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Tamsel::Base64 {

class Base64Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string Encode(std::span<const uint8_t> bytes);
// Throws Base64Error naming what is wrong and where.
std::vector<uint8_t> Decode(std::string_view text);

}  // namespace Tamsel::Base64
