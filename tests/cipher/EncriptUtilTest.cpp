// The scripts' cipher helpers with the keys of the build (which this test does not know).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cipher/ArgumentException.h"
#include "core/cipher/EncriptUtil.h"
#include "tests/cipher/TestBytes.h"

namespace {

using Tamsel::Common::ArgumentException;
using Tamsel::Common::CryptographicException;
using Tamsel::Common::EncriptUtil;
using cipher_test::Latin1AsUtf8;

// Two plaintext bytes become one 8-byte block, so n bytes give 4 * (n + n % 2): "x" is padded to 2
// bytes and gives 8. Deciphering drops a single trailing zero, which is the pad for an odd length
// but the text's own NUL for an even one.
TEST(EncriptUtilTea, RoundTripsUtf8TextsExceptATrailingNulOfEvenLength) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"x", "x"},
        {"{\"RemoteAAUrl\":\"https://127.0.0.1/\"}", "{\"RemoteAAUrl\":\"https://127.0.0.1/\"}"},
        {"\u4f60\u597d\uff0c\u4e16\u754c \U0001F600", "\u4f60\u597d\uff0c\u4e16\u754c \U0001F600"},
        {std::string("ab\0", 3), std::string("ab\0", 3)},  // odd UTF-8 length: kept
        {std::string("a\0", 2), "a"},                      // even: the NUL is lost
        {"\xC3\x28", "\uFFFD("},                           // ill-formed UTF-8 comes back repaired
    };
    for (const auto& [text, back] : cases) {
        const auto cipher = EncriptUtil::TEAEncrypt(text);
        // The size follows the bytes as given, before any repair: the ill-formed pair counts as 2
        // and gives 8. Had it been repaired first, it would be 4 bytes and give 16, so the repair
        // belongs to TEADecrypt.
        EXPECT_EQ(cipher.size(), 4 * (text.size() + text.size() % 2));
        EXPECT_EQ(EncriptUtil::TEADecrypt(cipher), back);
    }
}

TEST(EncriptUtilTea, BothFormsUseTheSameKey) {
    const std::string text = "even ascii text!";
    // The message form is the byte form with each cipher byte written as the character of that
    // code. The two agree here because the text is ASCII.
    EXPECT_EQ(EncriptUtil::TEAEncryptIMsg(text), Latin1AsUtf8(EncriptUtil::TEAEncrypt(text)));
    EXPECT_EQ(EncriptUtil::TEADecryptIMsg(EncriptUtil::TEAEncryptIMsg(text)), text);
    // The message form has room for ASCII only: the two UTF-8 bytes of the accented letter come
    // back as one question mark.
    EXPECT_EQ(EncriptUtil::TEADecryptIMsg(EncriptUtil::TEAEncryptIMsg("caf\u00e9 ok")), "caf? ok");
}

TEST(EncriptUtilTea, RefusesBadLengthsWithTheArgumentErrors) {
    try {
        EncriptUtil::TEAEncrypt("");
        FAIL();
    } catch (const ArgumentException& error) {
        EXPECT_STREQ(error.what(), "Encrypt Data array len must be at least 1.");
    }
    try {
        // 12 is a multiple of 4 but not of the 8 bytes that a block takes.
        EncriptUtil::TEADecrypt(std::vector<uint8_t>(12));
        FAIL();
    } catch (const ArgumentException& error) {
        EXPECT_STREQ(error.what(), "Decrypt Data array len must be at least 8 * N.");
    }
    EXPECT_THROW(EncriptUtil::TEADecryptIMsg("1234567"), ArgumentException);
}

TEST(EncriptUtilDes, PadsToWholeBlocksAndRoundTrips) {
    // Padding is added even to a full block: 0 bytes become 8, 8 become 16, and the 6 UTF-8 bytes
    // of the two Chinese characters are filled up to 8.
    EXPECT_EQ(EncriptUtil::DESEncrypt("").size(), 8u);
    EXPECT_EQ(EncriptUtil::DESEncrypt("12345678").size(), 16u);
    EXPECT_EQ(EncriptUtil::DESEncrypt("\u4f60\u597d").size(), 8u);
    for (const std::string text : {"", "12345678", "\u4f60\u597d\uff0c\u4e16\u754c"})
        EXPECT_EQ(EncriptUtil::DESDecrypt(EncriptUtil::DESEncrypt(text)), text);
}

TEST(EncriptUtilDes, DecryptHonoursAByteOrderMarkAndRefusesBrokenInput) {
    // The mark is enciphered with the text; on the way back it selects the decoding and is
    // dropped.
    EXPECT_EQ(EncriptUtil::DESDecrypt(EncriptUtil::DESEncrypt("\xEF\xBB\xBFhi")), "hi");
    // The explicit length keeps the zero bytes of the UTF-16 text, at which a plain literal would
    // end.
    EXPECT_EQ(EncriptUtil::DESDecrypt(EncriptUtil::DESEncrypt(std::string("\xFF\xFEh\0i\0", 6))), "hi");
    EXPECT_THROW(EncriptUtil::DESDecrypt(std::vector<uint8_t>(9)), CryptographicException);
    // 16 bytes: one block for the text and a second holding nothing but padding.
    auto cipher = EncriptUtil::DESEncrypt("12345678");
    cipher.resize(8);  // the plaintext block alone ends in '8', which is no padding
    EXPECT_THROW(EncriptUtil::DESDecrypt(cipher), CryptographicException);
}

}  // namespace
