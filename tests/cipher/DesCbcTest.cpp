// DES-CBC with PKCS#7 padding against published and independently computed answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cipher/ArgumentException.h"
#include "core/cipher/DesCbc.h"
#include "tests/cipher/TestBytes.h"

namespace {

using Tamsel::Common::CryptographicException;
namespace DesCbc = Tamsel::Common::DesCbc;
using cipher_test::Bytes;
using cipher_test::FromHex;

DesCbc::Block BlockFromHex(const std::string& hex) {
    DesCbc::Block block{};
    const auto bytes = FromHex(hex);
    std::copy(bytes.begin(), bytes.end(), block.begin());
    return block;
}

struct DesCase {
    std::string key, iv, plain, cipherHex;
};
// The first is the published CBC example (its 24 bytes) with the padding block that
// PKCS#7 adds; the others were computed with another DES implementation, key = IV.
const DesCase kCases[] = {
    {"0123456789abcdef", "1234567890abcdef", "Now is the time for all ",
     "e5c7cdde872bf27c43e934008c389c0f683788499a7c05f662c16a27e4fcf277"},
    {"0123456789abcdef", "0123456789abcdef", "", "30edf8bfc6900b2f"},
    {"0123456789abcdef", "0123456789abcdef", "12345678", "f10f1c170df0e9d3b98769ed4257a038"},
};

TEST(DesCbc, MatchesKnownAnswersBothWays) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.plain);
        const auto key = BlockFromHex(c.key), iv = BlockFromHex(c.iv);
        EXPECT_EQ(DesCbc::Encrypt(key, iv, Bytes(c.plain)), FromHex(c.cipherHex));
        EXPECT_EQ(DesCbc::Decrypt(key, iv, FromHex(c.cipherHex)), Bytes(c.plain));
    }
}

TEST(DesCbc, RefusesBrokenBlocksPaddingAndWeakKeys) {
    const auto key = BlockFromHex("0123456789abcdef");
    EXPECT_THROW(DesCbc::Decrypt(key, key, {}), CryptographicException);
    EXPECT_THROW(DesCbc::Decrypt(key, key, std::vector<uint8_t>(7, 1)), CryptographicException);
    // The first block alone of "12345678" + padding deciphers to "12345678": '8' is no pad.
    const auto first = FromHex("f10f1c170df0e9d3");
    EXPECT_THROW(DesCbc::Decrypt(key, key, first), CryptographicException);
    const auto weak = BlockFromHex("0101010101010101");
    EXPECT_THROW(DesCbc::Encrypt(weak, weak, Bytes("x")), CryptographicException);
}

}  // namespace
