/*
 * Pads and enciphers byte strings with single DES through nettle, and reverses this with a check
 * of the padding. Each call builds its own key context and its own copy of the IV, so no chaining
 * state passes from one call to the next.
 */
#include "core/cipher/DesCbc.h"

#include <nettle/cbc.h>
#include <nettle/des.h>

#include "core/cipher/ArgumentException.h"

namespace Tamsel::Common::DesCbc {
namespace {

constexpr size_t kBlockSize = DES_BLOCK_SIZE;

// One context serves both directions, because DES deciphers with the same subkeys in reverse
// order.
des_ctx MakeContext(const Block& key) {
    des_ctx ctx{};
    // nettle sets the subkeys either way and reports weak and semi-weak keys.
    if (des_set_key(&ctx, key.data()) == 0) throw CryptographicException("The DES key is a known weak key.");
    return ctx;
}

// Adapters with the exact signature nettle's CBC expects.
void EncryptBlocks(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
    des_encrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}
void DecryptBlocks(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
    des_decrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

}  // namespace

std::vector<uint8_t> Encrypt(const Block& key, const Block& iv, std::span<const uint8_t> plain) {
    const des_ctx ctx = MakeContext(key);
    const size_t pad = kBlockSize - plain.size() % kBlockSize;  // 1 to 8, always present
    std::vector<uint8_t> buffer(plain.begin(), plain.end());
    // Each padding byte holds the padding length: 5 input bytes are followed by three 3s, and 8
    // input bytes by a whole block of eight 8s.
    buffer.insert(buffer.end(), pad, static_cast<uint8_t>(pad));
    // nettle overwrites the IV buffer with the last cipher block, so it works on a copy.
    Block chain = iv;
    cbc_encrypt(&ctx, EncryptBlocks, kBlockSize, chain.data(), buffer.size(), buffer.data(), buffer.data());
    return buffer;
}

std::vector<uint8_t> Decrypt(const Block& key, const Block& iv, std::span<const uint8_t> cipher) {
    // Empty input must be refused here, since the padding check below reads the last byte.
    if (cipher.empty() || cipher.size() % kBlockSize != 0)
        throw CryptographicException("DES ciphertext is not a whole number of 8-byte blocks.");
    const des_ctx ctx = MakeContext(key);
    std::vector<uint8_t> buffer(cipher.size());
    Block chain = iv;
    cbc_decrypt(&ctx, DecryptBlocks, kBlockSize, chain.data(), cipher.size(), buffer.data(), cipher.data());
    const uint8_t pad = buffer.back();
    bool valid = pad >= 1 && pad <= kBlockSize;
    // With at least 8 bytes present and pad at most 8, the index stays inside the buffer. An
    // ending of 03 03 03 is removed, while 02 03 03 is refused.
    for (size_t i = 0; valid && i < pad; ++i) valid = buffer[buffer.size() - 1 - i] == pad;
    if (!valid) throw CryptographicException("DES padding is invalid and cannot be removed.");
    buffer.resize(buffer.size() - pad);
    return buffer;
}

}  // namespace Tamsel::Common::DesCbc
