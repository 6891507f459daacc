// Ed25519 signatures (through nettle) for checking a downloaded script assembly before it runs.
// Keys travel as hex text: a public key as 64 hex digits, a private key as the 64 hex digits of
// its 32-byte seed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Tamsel::Script {

inline constexpr size_t kEd25519KeySize = 32;
inline constexpr size_t kEd25519SignatureSize = 64;

using Ed25519Key = std::array<uint8_t, kEd25519KeySize>;
using Ed25519Signature = std::array<uint8_t, kEd25519SignatureSize>;

// True when `signature` is a valid signature of `message` under `publicKey`; a signature of
// the wrong length is not.
bool Ed25519Verify(const Ed25519Key& publicKey, std::span<const uint8_t> message, std::span<const uint8_t> signature);
Ed25519Signature Ed25519Sign(const Ed25519Key& seed, std::span<const uint8_t> message);
Ed25519Key Ed25519PublicKey(const Ed25519Key& seed);
// A new private key from the system's random source; none when it cannot be read.
std::optional<Ed25519Key> Ed25519NewSeed();

// 64 hex digits (surrounding white space ignored) as a key; none for anything else.
std::optional<Ed25519Key> ParseKeyHex(std::string_view text);
std::string ToHex(std::span<const uint8_t> bytes);

}  // namespace Tamsel::Script
