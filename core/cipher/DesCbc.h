// DES in CBC mode with PKCS#7 padding, over nettle.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace Tamsel::Common::DesCbc {

using Block = std::array<uint8_t, 8>;

// The whole ciphertext, the padding block included (empty input gives one block).
// Throws CryptographicException for a weak key.
std::vector<uint8_t> Encrypt(const Block& key, const Block& iv, std::span<const uint8_t> plain);

// Throws CryptographicException unless the input is a positive number of whole blocks
// whose last block ends in valid PKCS#7 padding, or for a weak key.
std::vector<uint8_t> Decrypt(const Block& key, const Block& iv, std::span<const uint8_t> cipher);

}  // namespace Tamsel::Common::DesCbc
