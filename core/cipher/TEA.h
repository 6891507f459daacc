// The TEA byte and text forms in which the channel configuration and the script assembly
// are stored. Every 64-bit block carries two plaintext bytes (one in the low 8 bits of each
// 32-bit half) and is enciphered with 16 cycles of the published TEA round, so a
// ciphertext is four times as long as its (even-padded) plaintext. Neither form has a
// header, length or checksum: a wrong key is not detected.
//
// Texts are UTF-8. A key counts by its UTF-16 code units: it is padded with spaces or cut
// to 16 of them, and groups of four become the words k0..k3 (first unit lowest, codes
// added so that a code above 255 carries into the next byte).
//
// Deciphering drops ONE trailing zero byte (NUL in the text form) whenever the last
// deciphered byte is zero, whether it was the odd-length pad or real plaintext. Stored
// files rely on this, so it is kept: an even-length plaintext ending in 0 comes back one
// byte short.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace TEA {

inline constexpr const char* kEncryptLengthError = "Encrypt Data array len must be at least 1.";
inline constexpr const char* kDecryptLengthError = "Decrypt Data array len must be at least 8 * N.";

using KeySchedule = std::array<uint32_t, 4>;

// Holds no state; make one per use or keep one.
class TEA {
public:
    TEA() = default;

    // Byte form. Encrypt throws Tamsel::Common::ArgumentException(kEncryptLengthError)
    // for empty data; Decrypt throws (kDecryptLengthError) unless the length is a positive
    // multiple of 8. Decrypt drops one trailing zero byte (see above).
    std::vector<uint8_t> Encrypt(std::span<const uint8_t> Data, std::string_view Key) const;
    std::vector<uint8_t> Decrypt(std::span<const uint8_t> Data, std::string_view Key) const;

    // Text form. Encrypt reduces the text to 7-bit ASCII (each character outside it becomes
    // '?') and gives a text of character codes 0 to 255; an empty text gives an empty text.
    // Decrypt takes such a text, checks its length like the byte form (a positive multiple
    // of 8 characters, else the same argument error) and drops one trailing NUL.
    std::string Encrypt(std::string_view Data, std::string_view Key) const;
    std::string Decrypt(std::string_view Data, std::string_view Key) const;

    static KeySchedule FormatKey(std::string_view Key);

    // One block (v = y, z) enciphered or deciphered in place with 16 cycles.
    static void code(std::span<uint32_t, 2> v, std::span<const uint32_t, 4> k);
    static void decode(std::span<uint32_t, 2> v, std::span<const uint32_t, 4> k);
};

class Util {
public:
    Util() = delete;

    // c0 + c1 * 2^8 + c2 * 2^16 + c3 * 2^24 (mod 2^32) over the first 4 UTF-16 code units;
    // throws std::out_of_range when the text has fewer.
    static uint32_t ConvertStringToUInt(std::string_view Input);
    static uint32_t ConvertStringToUInt(std::u16string_view Input);

    // Four characters whose codes are the word's bytes, least significant first (UTF-8).
    static std::string ConvertUIntToString(uint32_t Input);
};

}  // namespace TEA
