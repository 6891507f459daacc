/*
 * Digests bytes with OpenSSL's one-shot call, spells the result as hex, and checks whether text
 * has that hex form.
 */
#include "platform/catalog/Sha256.h"

#include <openssl/evp.h>

namespace Tamsel::Catalog {

std::string Sha256Raw(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    return std::string(reinterpret_cast<const char*>(digest), length);
}

std::string Sha256Hex(std::string_view bytes) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    // The bytes are read as unsigned so that the shift gives 0 to 15: 0xAF gives index 10, then
    // 15, written "af".
    for (unsigned char c : Sha256Raw(bytes)) {
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 15]);
    }
    return out;
}

bool IsSha256Hex(std::string_view text) {
    if (text.size() != 64) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace Tamsel::Catalog
