// Fuzz target for the TEA byte and text forms: the first byte gives the key's length (0 to
// 32), then come the key and the data. The data is deciphered in both forms (and by the
// scripts' helpers with their built-in key), and enciphered and deciphered again, which must
// give it back by the forms' rule: the text form keeps 7-bit ASCII and makes every other
// character '?', and one trailing zero byte is dropped when the (even) plaintext ends in one.
// Seeds: hand-made keys and data, and data enciphered with the scripts' key.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/cipher/ArgumentException.h"
#include "core/cipher/EncriptUtil.h"
#include "core/cipher/TEA.h"
#include "core/cipher/Utf8Text.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

void Broken(const char* what) { tamsel::fuzz::Broken("tea", what); }

// What deciphering the encipherment of `plain` gives back.
template <class T>
T Expected(T plain) {
    if (plain.size() % 2 == 0 && !plain.empty() && plain.back() == 0) plain.pop_back();
    return plain;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Tamsel::Common::ArgumentException;
    if (size < 1) return 0;
    const size_t keyLength = std::min<size_t>(data[0] % 33, size - 1);
    const std::string_view key(reinterpret_cast<const char*>(data + 1), keyLength);
    const std::span<const uint8_t> bytes(data + 1 + keyLength, size - 1 - keyLength);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const TEA::TEA tea;

    try {
        (void)tea.Decrypt(bytes, key);
    } catch (const ArgumentException&) {
    }
    try {
        (void)tea.Decrypt(text, key);
    } catch (const ArgumentException&) {
    }
    try {
        (void)Tamsel::Common::EncriptUtil::TEADecrypt(bytes);
    } catch (const ArgumentException&) {
    }
    try {
        (void)Tamsel::Common::EncriptUtil::TEADecryptIMsg(text);
    } catch (const ArgumentException&) {
    }

    if (!bytes.empty()) {
        const std::vector<uint8_t> plain(bytes.begin(), bytes.end());
        if (tea.Decrypt(tea.Encrypt(plain, key), key) != Expected(plain)) Broken("the byte form does not round-trip");
    }
    std::string ascii;
    for (const char32_t c : Tamsel::Common::Utf8::ToCodePoints(text)) ascii.push_back(c < 0x80 ? char(c) : '?');
    if (!ascii.empty() && tea.Decrypt(tea.Encrypt(text, key), key) != Expected(ascii)) {
        Broken("the text form does not round-trip");
    }
    return 0;
}
