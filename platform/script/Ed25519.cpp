/*
 * Signs and verifies messages through nettle and converts keys to and from hex text. Private keys
 * are handled as seeds, and the public key is derived from the seed when signing, so the two
 * cannot disagree.
 */
#include "platform/script/Ed25519.h"

#include <nettle/eddsa.h>
#include <sys/random.h>
#include <cctype>

namespace Tamsel::Script {

// The arrays reach nettle as bare pointers, so a size mismatch has to stop the build.
static_assert(ED25519_KEY_SIZE == kEd25519KeySize && ED25519_SIGNATURE_SIZE == kEd25519SignatureSize);

bool Ed25519Verify(const Ed25519Key& publicKey, std::span<const uint8_t> message, std::span<const uint8_t> signature) {
    // nettle gets no signature length and would read past a shorter span.
    if (signature.size() != kEd25519SignatureSize) return false;
    return ed25519_sha512_verify(publicKey.data(), message.size(), message.data(), signature.data()) == 1;
}

Ed25519Signature Ed25519Sign(const Ed25519Key& seed, std::span<const uint8_t> message) {
    const Ed25519Key publicKey = Ed25519PublicKey(seed);
    Ed25519Signature signature{};
    ed25519_sha512_sign(publicKey.data(), seed.data(), message.size(), message.data(), signature.data());
    return signature;
}

Ed25519Key Ed25519PublicKey(const Ed25519Key& seed) {
    Ed25519Key publicKey{};
    ed25519_sha512_public_key(publicKey.data(), seed.data());
    return publicKey;
}

std::optional<Ed25519Key> Ed25519NewSeed() {
    Ed25519Key seed{};
    size_t filled = 0;
    while (filled < seed.size()) {
        // getrandom may return fewer bytes than asked: after 20 of 32, the next round requests 12
        // at offset 20.
        const ssize_t got = getrandom(seed.data() + filled, seed.size() - filled, 0);
        // A failed read discards the partly filled seed.
        if (got <= 0) return std::nullopt;
        filled += static_cast<size_t>(got);
    }
    return seed;
}

std::optional<Ed25519Key> ParseKeyHex(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // The exact length keeps the index 2 * i + 1 below in range.
    if (text.size() != 2 * kEd25519KeySize) return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    Ed25519Key key{};
    for (size_t i = 0; i < key.size(); ++i) {
        const int hi = digit(text[2 * i]), lo = digit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // The high digit comes first, as in ToHex: "1f" gives 1 * 16 + 15 = 31.
        key[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return key;
}

std::string ToHex(std::span<const uint8_t> bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

}  // namespace Tamsel::Script
