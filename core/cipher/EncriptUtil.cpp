/*
 * Binds the TEA and DES helpers to the keys compiled in from the build settings, and converts
 * between text and bytes around them. The methods read their keys from one constant State, built
 * at the first call of Keys(). Deciphered bytes become text only as the last step, so the ciphers
 * themselves never deal with encodings.
 */
#include "core/cipher/EncriptUtil.h"

#include "core/cipher/DesCbc.h"
#include "core/cipher/TEA.h"
#include "core/cipher/Utf8Text.h"

// The keys are build settings, handed to this file alone; they are never logged.
#if !defined(TAMSEL_TEA_KEY) || !defined(TAMSEL_DES_KEY)
#error "EncriptUtil.cpp needs TAMSEL_TEA_KEY and TAMSEL_DES_KEY from core/cipher/settings.cmake"
#endif

namespace Tamsel::Common {
namespace {

// Relies on the ASCII order of digits, capitals and small letters, and does not check its input:
// 'b' gives 11.
constexpr uint8_t HexDigit(char c) {
    return c <= '9' ? uint8_t(c - '0') : c <= 'F' ? uint8_t(c - 'A' + 10) : uint8_t(c - 'a' + 10);
}

// TAMSEL_DES_KEY is 16 hex digits (checked by the build settings).
constexpr DesCbc::Block ParseDesKey(const char (&hex)[17]) {
    DesCbc::Block key{};
    // Two digits make one byte, the high half first: "1F" gives 1 << 4 | 15, which is 31.
    for (size_t i = 0; i < key.size(); ++i) key[i] = uint8_t(HexDigit(hex[2 * i]) << 4 | HexDigit(hex[2 * i + 1]));
    return key;
}

struct State {
    DesCbc::Block cryptKey = ParseDesKey(TAMSEL_DES_KEY);
    // Must stay declared after cryptKey: members are initialised in declaration order, and this
    // one copies it.
    DesCbc::Block cryptIV = cryptKey;  // the same 8 bytes, held separately
    ::TEA::TEA tea;
    std::string teaKey = TAMSEL_TEA_KEY;
};

const State& Keys() {
    // C++ runs this initialisation once, even if several threads make the first call together.
    static const State state;
    return state;
}

// The span borrows the text's memory, so the text must outlive it.
std::span<const uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::vector<uint8_t> EncriptUtil::TEAEncrypt(std::string_view json) {
    return Keys().tea.Encrypt(BytesOf(json), Keys().teaKey);
}

std::string EncriptUtil::TEADecrypt(std::span<const uint8_t> data) {
    return Utf8::FromBytes(Keys().tea.Decrypt(data, Keys().teaKey));
}

std::string EncriptUtil::TEAEncryptIMsg(std::string_view msg) { return ::TEA::TEA().Encrypt(msg, Keys().teaKey); }

std::string EncriptUtil::TEADecryptIMsg(std::string_view data) { return ::TEA::TEA().Decrypt(data, Keys().teaKey); }

std::vector<uint8_t> EncriptUtil::DESEncrypt(std::string_view data) {
    return DesCbc::Encrypt(Keys().cryptKey, Keys().cryptIV, BytesOf(data));
}

std::string EncriptUtil::DESDecrypt(std::span<const uint8_t> data) {
    return Utf8::FromBytesWithByteOrderMark(DesCbc::Decrypt(Keys().cryptKey, Keys().cryptIV, data));
}

}  // namespace Tamsel::Common
