// Ready-made ciphers for the scripts, with keys supplied by the build settings
// TAMSEL_TEA_KEY and TAMSEL_DES_KEY (see core/cipher/settings.cmake). Texts are UTF-8.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Tamsel::Common {

class EncriptUtil {
public:
    EncriptUtil() = delete;

    // TEA byte form of the text's UTF-8 bytes; an empty text throws ArgumentException.
    static std::vector<uint8_t> TEAEncrypt(std::string_view json);
    // Deciphered bytes as UTF-8 (ill-formed sequences become U+FFFD). One trailing zero
    // byte is dropped by the byte form, so a text ending in U+0000 whose UTF-8 length is
    // even loses that character. Throws ArgumentException unless the length is a positive
    // multiple of 8.
    static std::string TEADecrypt(std::span<const uint8_t> data);

    // TEA text form (the text is reduced to 7-bit ASCII there).
    static std::string TEAEncryptIMsg(std::string_view msg);
    static std::string TEADecryptIMsg(std::string_view data);

    // DES-CBC with PKCS#7 padding; key and IV are the same 8 bytes. DESDecrypt reads the
    // plaintext as UTF-8 unless a byte-order mark selects another encoding, and throws
    // CryptographicException for broken blocks or padding.
    static std::vector<uint8_t> DESEncrypt(std::string_view data);
    static std::string DESDecrypt(std::span<const uint8_t> data);
};

}  // namespace Tamsel::Common
