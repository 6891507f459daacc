// Fuzz target for DES-CBC: the first 8 bytes are the key, the next 8 the initialisation
// vector, the rest the data. The data is deciphered (and by the scripts' helper with its
// built-in key, as text), and enciphered and deciphered again, which must give it back.
// Seeds: hand-made keys and data, and data enciphered with the scripts' key.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "core/cipher/ArgumentException.h"
#include "core/cipher/DesCbc.h"
#include "core/cipher/EncriptUtil.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Tamsel::Common;
    if (size < 16) return 0;
    DesCbc::Block key{}, iv{};
    std::copy_n(data, 8, key.begin());
    std::copy_n(data + 8, 8, iv.begin());
    const std::span<const uint8_t> bytes(data + 16, size - 16);
    try {
        (void)DesCbc::Decrypt(key, iv, bytes);
    } catch (const CryptographicException&) {
    }
    try {
        (void)EncriptUtil::DESDecrypt(bytes);
    } catch (const CryptographicException&) {
    }
    try {
        const std::vector<uint8_t> cipher = DesCbc::Encrypt(key, iv, bytes);
        if (cipher.size() % 8 != 0 || cipher.size() <= bytes.size()) {
            tamsel::fuzz::Broken("des", "the ciphertext is not whole blocks with padding");
        }
        const std::vector<uint8_t> plain = DesCbc::Decrypt(key, iv, cipher);
        if (!std::equal(plain.begin(), plain.end(), bytes.begin(), bytes.end())) {
            tamsel::fuzz::Broken("des", "DES-CBC does not round-trip");
        }
    } catch (const CryptographicException&) {
        // a weak key
    }
    return 0;
}
