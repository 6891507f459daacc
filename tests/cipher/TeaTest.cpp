// TEA byte and text forms against known answers from an independent reference.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/cipher/ArgumentException.h"
#include "core/cipher/TEA.h"
#include "tests/cipher/TestBytes.h"

namespace {

using cipher_test::Bytes;
using cipher_test::FromHex;
using cipher_test::Latin1AsUtf8;

// --- A second TEA, written from the published description, independent of core/. ---
namespace reference {

// The two words of one block. The comparison lets the tests check a whole block in one go.
struct Block {
    uint32_t v0, v1;
    bool operator==(const Block&) const = default;
};
using Key = std::array<uint32_t, 4>;
constexpr uint32_t kDelta = 0x9E3779B9u;

// One cycle updates v0 from v1 and then v1 from the new v0, with all sums wrapping at 32 bits. The
// cycle count is a parameter because the published check uses 32 and the code under test 16.
Block Encipher(Block b, const Key& k, int cycles) {
    uint32_t v0 = b.v0, v1 = b.v1, sum = 0;
    while (cycles-- > 0) {
        sum += kDelta;
        v0 += ((v1 << 4) + k[0]) ^ (v1 + sum) ^ ((v1 >> 5) + k[1]);
        v1 += ((v0 << 4) + k[2]) ^ (v0 + sum) ^ ((v0 >> 5) + k[3]);
    }
    return {v0, v1};
}

Block Decipher(Block b, const Key& k, int cycles) {
    // Starts from the sum at which Encipher ended, wrapped to 32 bits: for 16 cycles, 0xE3779B90.
    uint32_t v0 = b.v0, v1 = b.v1, sum = kDelta * static_cast<uint32_t>(cycles);
    while (cycles-- > 0) {
        // The steps of Encipher backwards: v1 was changed last, using the new v0, so it must be
        // undone while v0 still has that value. The sum goes down only after both.
        v1 -= ((v0 << 4) + k[2]) ^ (v0 + sum) ^ ((v0 >> 5) + k[3]);
        v0 -= ((v1 << 4) + k[0]) ^ (v1 + sum) ^ ((v1 >> 5) + k[1]);
        sum -= kDelta;
    }
    return {v0, v1};
}

// Key text as UTF-16 units: padded with spaces or cut to 16, four units per word, added.
Key FormatKey(std::u16string units) {
    units.resize(16, u' ');
    Key k{};
    // The first unit lands in the lowest byte of its word. Adding matters for codes above 255,
    // whose upper bits carry into the byte of the next unit.
    for (int w = 0; w < 4; ++w)
        for (int c = 0; c < 4; ++c) k[w] += uint32_t(units[4 * w + c]) << (8 * c);
    return k;
}

// Each plaintext byte fills a whole 32-bit word, so two bytes make a block and the output is four
// times the padded input: 5 bytes are padded to 6 and give 24.
std::vector<uint8_t> ByteForm(std::vector<uint8_t> plain, const std::u16string& key) {
    if (plain.size() % 2) plain.push_back(0);
    std::vector<uint8_t> out;
    for (size_t i = 0; i < plain.size(); i += 2) {
        const Block b = Encipher({plain[i], plain[i + 1]}, FormatKey(key), 16);
        // v0 goes out before v1, each with its lowest byte first.
        for (const uint32_t word : {b.v0, b.v1})
            for (int s = 0; s < 32; s += 8) out.push_back(uint8_t(word >> s));
    }
    return out;
}

}  // namespace reference

// Gives the text of the ArgumentException, or a marker that equals neither expected message, so a
// call that doesn't throw fails the comparison. Other exceptions pass through and fail the test.
template <class Call>
std::string ArgumentErrorOf(Call call) {
    try {
        call();
    } catch (const Tamsel::Common::ArgumentException& error) {
        return error.what();
    }
    return "(no argument error)";
}

// Compared in full, so a change of wording in the cipher code breaks these tests.
const std::string kEncryptError = "Encrypt Data array len must be at least 1.";
const std::string kDecryptError = "Decrypt Data array len must be at least 8 * N.";

// Ties the reference to a published answer before the other tests lean on it. Its two functions
// serve both cycle counts, so this also supports the 16-cycle answers below.
TEST(TeaReference, MatchesThePublishedCheckAt32Cycles) {
    const reference::Key zero{};
    EXPECT_EQ(reference::Encipher({0, 0}, zero, 32), (reference::Block{0x41ea3a0a, 0x94baa940}));
    EXPECT_EQ(reference::Decipher({0x41ea3a0a, 0x94baa940}, zero, 32), (reference::Block{0, 0}));
}

// 16-cycle answers worked out with the reference (and a separate script) beforehand.
struct BlockCase {
    reference::Block plain;
    reference::Key key;
    reference::Block cipher;
};
const BlockCase kBlockCases[] = {
    {{0, 0}, {0, 0, 0, 0}, {0xa889f798, 0x182d8083}},
    {{0x01234567, 0x89abcdef}, {0x00112233, 0x44556677, 0x8899aabb, 0xccddeeff}, {0x7cf6c003, 0x2c4af316}},
};

TEST(TeaBlock, SixteenCyclesMatchTheKnownAnswers) {
    for (const auto& c : kBlockCases) {
        // The reference is checked against the table first; if they disagree, the test stops
        // before it judges the code under test.
        ASSERT_EQ(reference::Encipher(c.plain, c.key, 16), c.cipher);
        std::array<uint32_t, 2> v{c.plain.v0, c.plain.v1};
        // Works in place: `v` now holds the cipher block, which decode below turns back, so the
        // order of the two calls matters.
        TEA::TEA::code(v, c.key);
        EXPECT_EQ(v[0], c.cipher.v0);
        EXPECT_EQ(v[1], c.cipher.v1);
        TEA::TEA::decode(v, c.key);
        EXPECT_EQ(v[0], c.plain.v0);
        EXPECT_EQ(v[1], c.plain.v1);
    }
}

struct ByteFormCase {
    std::string plainHex;
    // Must spell the same text as key16; otherwise the reference and the code under test work with
    // different keys.
    std::string key;       // UTF-8, as callers pass it
    std::u16string key16;  // the same key for the reference
    std::string cipherHex;
};
const ByteFormCase kByteFormCases[] = {
    {"41", "", u"", "76a9ca1df5354795"},
    {"6162", "key", u"key", "181914e17204816a"},
    {"00ff7f8001", "0123456789abcdef", u"0123456789abcdef", "7e89af1070b11fd5a74be07b4845657c6e77f77708449acc"},
    {"6869", "\u0100b", u"\u0100b", "becfe17284e66419"},  // a code above 255 carries into the next byte
    {"6869", "0123456789abcdefXYZ", u"0123456789abcdefXYZ", "a2ca4a5c752280a1"},
};

TEST(TeaByteForm, MatchesTheKnownAnswersBothWays) {
    const TEA::TEA tea;
    for (const auto& c : kByteFormCases) {
        SCOPED_TRACE(c.plainHex + " / " + c.key);
        const auto plain = FromHex(c.plainHex);
        ASSERT_EQ(reference::ByteForm(plain, c.key16), FromHex(c.cipherHex));
        EXPECT_EQ(tea.Encrypt(plain, c.key), FromHex(c.cipherHex));
        // Holds because no plaintext in the table ends in a zero byte, which an even length would
        // lose.
        EXPECT_EQ(tea.Decrypt(FromHex(c.cipherHex), c.key), plain);
    }
}

TEST(TeaByteForm, RoundTripsEveryLengthAndKeyLength) {
    const std::u16string keys16[] = {u"", u"k3y", u"sixteen-chars-ok", u"a key of thirty-two characters!!"};
    const TEA::TEA tea;
    for (const auto& key16 : keys16) {
        // Copying unit by unit into chars is right only while the keys stay ASCII.
        const std::string key(key16.begin(), key16.end());  // ASCII
        // Covers odd and even lengths from one block to five, with keys of 0, 3, 16 and 32
        // characters: empty, padded, exact and cut.
        for (size_t length = 1; length <= 9; ++length) {
            SCOPED_TRACE(key + " / " + std::to_string(length));
            std::vector<uint8_t> plain;
            // The values wrap at 256: the fifth is 0x80 + 148 = 276, kept as 20. A zero at the end
            // of an even length would not survive the round trip.
            for (size_t i = 0; i < length; ++i) plain.push_back(uint8_t(0x80 + 37 * i));  // never 0
            const auto cipher = tea.Encrypt(plain, key);
            EXPECT_EQ(cipher.size(), 4 * (length + length % 2));
            EXPECT_EQ(cipher, reference::ByteForm(plain, key16));
            EXPECT_EQ(tea.Decrypt(cipher, key), plain);
        }
    }
}

TEST(TeaByteForm, KeysCountByTheirFirstSixteenCharactersPaddedWithSpaces) {
    const TEA::TEA tea;
    const auto plain = Bytes("channel");
    EXPECT_EQ(tea.Encrypt(plain, "short"), tea.Encrypt(plain, "short           "));
    // The two keys differ only after their sixteenth character.
    EXPECT_EQ(tea.Encrypt(plain, "0123456789abcdef-one"), tea.Encrypt(plain, "0123456789abcdef-two"));
    EXPECT_NE(tea.Encrypt(plain, "short"), tea.Encrypt(plain, "shore"));
    EXPECT_EQ(TEA::TEA::FormatKey(""), (TEA::KeySchedule{0x20202020, 0x20202020, 0x20202020, 0x20202020}));
    // The first unit gives 0x100 and the `b` 0x62 << 8 = 0x6200, together 0x6300; two spaces fill
    // the upper bytes of the word.
    EXPECT_EQ(TEA::TEA::FormatKey("\u0100b"), (TEA::KeySchedule{0x20206300, 0x20202020, 0x20202020, 0x20202020}));
    // A character beyond the BMP counts as its two UTF-16 units.
    EXPECT_EQ(TEA::TEA::FormatKey("\U0001F600"), reference::FormatKey(u"\U0001F600"));
}

struct TrailingZeroCase {
    // Both in hex: the bytes enciphered, and those expected after deciphering them again.
    std::string plainHex, backHex;
};
// Deciphering drops one trailing zero byte, pad or plaintext, never more.
const TrailingZeroCase kTrailingZeroCases[] = {
    {"00", "00"},             // odd: only the pad goes
    {"0100", "01"},           // even, ends in 0: one byte short
    {"010000", "010000"},     // odd, ends in 0: whole
    {"01000000", "010000"},   // several zeros: at most one lost
    {"0102", "0102"},
};

TEST(TeaByteForm, DropsOneTrailingZeroByte) {
    const TEA::TEA tea;
    for (const auto& c : kTrailingZeroCases) {
        SCOPED_TRACE(c.plainHex);
        EXPECT_EQ(tea.Decrypt(tea.Encrypt(FromHex(c.plainHex), "k"), "k"), FromHex(c.backHex));
    }
}

TEST(TeaByteForm, RefusesBadLengthsWithTheArgumentError) {
    const TEA::TEA tea;
    EXPECT_EQ(ArgumentErrorOf([&] { tea.Encrypt(std::vector<uint8_t>{}, "k"); }), kEncryptError);
    // 0 is refused although it divides by 8, and 12 although it divides by 4.
    for (const size_t length : {0, 7, 12, 9}) {
        EXPECT_EQ(ArgumentErrorOf([&] { tea.Decrypt(std::vector<uint8_t>(length, 1), "k"); }), kDecryptError) << length;
    }
    // 8 bytes of anything decipher (a wrong key or foreign bytes are not detected).
    const std::vector<uint8_t> eight{1, 2, 3, 4, 5, 6, 7, 8};
    // The eight bytes read as two words, lowest byte first. Only the low byte of each deciphered
    // word is kept and the other 24 bits are ignored, which is why foreign input raises no error.
    const auto words = reference::Decipher({0x04030201, 0x08070605}, reference::FormatKey(u"k"), 16);
    std::vector<uint8_t> expected{uint8_t(words.v0), uint8_t(words.v1)};
    // Follows the rule that one trailing zero is dropped, in case the second byte comes out as 0.
    if (expected.back() == 0) expected.pop_back();
    EXPECT_EQ(tea.Decrypt(eight, "k"), expected);
}

TEST(TeaTextForm, CarriesTheByteFormWordsAsCharacterCodes) {
    const TEA::TEA tea;
    const auto byteForm = reference::ByteForm(Bytes("hi there"), u"key");
    EXPECT_EQ(tea.Encrypt(std::string_view("hi there"), "key"), Latin1AsUtf8(byteForm));
    EXPECT_EQ(tea.Decrypt(Latin1AsUtf8(byteForm), "key"), "hi there");
    // Odd length: a NUL is appended before enciphering and dropped after.
    EXPECT_EQ(tea.Encrypt(std::string_view("abc"), "key"), Latin1AsUtf8(reference::ByteForm(Bytes("abc"), u"key")));
    EXPECT_EQ(tea.Decrypt(tea.Encrypt(std::string_view("abc"), "key"), "key"), "abc");
    // Unlike the byte form, which refuses empty input, the text form answers it with an empty
    // text.
    EXPECT_EQ(tea.Encrypt(std::string_view(""), "key"), "");
}

TEST(TeaTextForm, TurnsCharactersOutsideAsciiIntoQuestionMarks) {
    const TEA::TEA tea;
    // One question mark per character, however long its encoding: the emoji takes four UTF-8 bytes
    // and two UTF-16 units but gives a single mark.
    for (const auto& [text, back] : std::vector<std::pair<std::string, std::string>>{
             {"h\u00e9llo w\u00f6rld", "h?llo w?rld"}, {"\u4f60\u597d", "??"}, {"\U0001F600!", "?!"}}) {
        EXPECT_EQ(tea.Decrypt(tea.Encrypt(std::string_view(text), "k"), "k"), back);
    }
}

TEST(TeaTextForm, DecipherChecksItsLengthLikeTheByteForm) {
    const TEA::TEA tea;
    for (const size_t length : {0, 7, 12}) {
        EXPECT_EQ(ArgumentErrorOf([&] { tea.Decrypt(std::string(length, 'x'), "k"); }), kDecryptError) << length;
    }
    // Lengths count characters, not UTF-8 bytes: 8 two-byte characters are one group.
    EXPECT_NO_THROW(tea.Decrypt(Latin1AsUtf8(std::vector<uint8_t>(8, 0xE9)), "k"));
    // 4 characters take 8 bytes in UTF-8, so a check that counted bytes would let this through.
    EXPECT_EQ(ArgumentErrorOf([&] { tea.Decrypt(Latin1AsUtf8(std::vector<uint8_t>(4, 0xE9)), "k"); }), kDecryptError);
}

TEST(TeaUtil, ConvertsBetweenWordsAndFourCharacters) {
    // The first character is the lowest byte: `a`, 0x61, ends up on the right.
    EXPECT_EQ(TEA::Util::ConvertStringToUInt("abcd"), 0x64636261u);
    EXPECT_EQ(TEA::Util::ConvertStringToUInt("abcdef"), 0x64636261u);
    // The characters add 0x100, 0x10000 and 0x1000000; the fourth would add 2^32 and falls out of
    // the word.
    EXPECT_EQ(TEA::Util::ConvertStringToUInt("\u0100\u0100\u0100\u0100"), 0x01010100u);  // added, not OR-ed
    EXPECT_EQ(TEA::Util::ConvertUIntToString(0x64636261), "abcd");
    // The bytes 80, FF, 00, 00 become four characters, the first two taking two UTF-8 bytes each,
    // hence a length of 6. Trailing zeros stay here, unlike in Decrypt.
    EXPECT_EQ(TEA::Util::ConvertUIntToString(0x0000FF80), std::string("\u0080\u00ff\0\0", 6));
    for (const uint32_t word : {0u, 0x80000000u, 0xFFFFFFFFu, 0x00FF00FFu})
        EXPECT_EQ(TEA::Util::ConvertStringToUInt(TEA::Util::ConvertUIntToString(word)), word);
    // Too few characters raise the standard library's range error, not the ArgumentException of
    // the ciphers.
    EXPECT_THROW(TEA::Util::ConvertStringToUInt("abc"), std::out_of_range);
}

}  // namespace
