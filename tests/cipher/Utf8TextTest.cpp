// UTF-8 repair and byte-order marks, as the cipher helpers read deciphered bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cipher/Utf8Text.h"
#include "tests/cipher/TestBytes.h"

namespace {

namespace Utf8 = Tamsel::Common::Utf8;
using cipher_test::Bytes;

const std::string kBad = "\uFFFD";

TEST(Utf8Text, ReplacesEachIllFormedSubsequenceOnce) {
    // The number of marks is the point. F0 9F 98 is a sound beginning of a four-byte character, so
    // it counts as one and the `!` after it is kept. C0 can't start a character and A0 can't
    // follow ED, so there each byte gets its own mark.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain \u4f60\U0001F600", "plain \u4f60\U0001F600"},
        {"\xF0\x9F\x98!", kBad + "!"},             // truncated four-byte sequence: one
        {"\xC0\xAF", kBad + kBad},                 // overlong lead: each byte
        {"\xED\xA0\x80", kBad + kBad + kBad},      // encoded surrogate
        {"a\xFF" "b\x80", "a" + kBad + "b" + kBad},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Utf8::FromBytes(Bytes(in)), out);
}

TEST(Utf8Text, CountsUtf16Units) {
    // Three characters but four units: the emoji needs a surrogate pair.
    EXPECT_EQ(Utf8::ToUtf16("a\u00e9\U0001F600"), (std::u16string{u'a', 0xE9, 0xD83D, 0xDE00}));
    EXPECT_EQ(Utf8::FromUtf16(std::u16string{0xD83D, u'x'}), kBad + "x");  // lone surrogate
}

TEST(Utf8Text, ByteOrderMarkSelectsTheEncoding) {
    // The UTF-32 mark FF FE 00 00 begins with the UTF-16 mark FF FE, so the longer one must be
    // tried first; read as UTF-16, that row would give an `h` between two NULs.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\xEF\xBB\xBFhi", "hi"},
        {std::string("\xFF\xFEh\0i\0", 6), "hi"},
        {std::string("\xFE\xFF\0h\0i", 6), "hi"},
        {std::string("\xFF\xFE\0\0h\0\0\0", 8), "h"},
        {std::string("\0\0\xFE\xFF\0\0\0h", 8), "h"},
        {std::string("\xFF\xFEh", 3), kBad},  // half a unit
        {"no mark \u00e9", "no mark \u00e9"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Utf8::FromBytesWithByteOrderMark(Bytes(in)), out);
}

}  // namespace
