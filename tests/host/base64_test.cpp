// Base64 both ways: the standard alphabet with padding, line breaks of host encoders
// accepted, every other malformed text refused with its reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/Base64.h"

namespace Tamsel::Base64 {
namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(Base64, EncodesAndDecodesWithPadding) {
    const struct {
        std::vector<uint8_t> plain;
        const char* text;
    } cases[] = {{{}, ""},
                 {Bytes("f"), "Zg=="},
                 {Bytes("fo"), "Zm8="},
                 {Bytes("foo"), "Zm9v"},
                 {Bytes("foob"), "Zm9vYg=="},
                 {Bytes("fooba"), "Zm9vYmE="},
                 {Bytes("foobar"), "Zm9vYmFy"},
                 {{0xff, 0xfe, 0x00, 0x01}, "//4AAQ=="}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Encode(c.plain), c.text);
        EXPECT_EQ(Decode(c.text), c.plain);
    }
}

TEST(Base64, AcceptsTheLineBreaksOfHostEncoders) {
    // A long text as host encoders wrap it: a line feed every 76 characters and at the end.
    const std::vector<uint8_t> bytes(100, 0xAB);
    std::string text = Encode(bytes);
    text.insert(76, "\n");
    text += "\n";
    EXPECT_EQ(Decode(text), bytes);
    EXPECT_EQ(Decode("Zm9v\r\nYmFy\r\n"), Bytes("foobar"));
}

TEST(Base64, RefusesMalformedText) {
    const char* cases[] = {
        "Zm9v YmFy",   // a space
        "Zm9v\tYmFy",  // a tab
        "Zm9v-_==",    // the URL alphabet
        "Zm9",         // a cut group
        "Zg=",         // short padding
        "Zg===",       // long padding
        "A===",        // three padding characters
        "Zg==Zg==",    // text after the padding
        "=Zg=",        // padding first
        "Zh==",        // bits left under the padding
        "Zm9v\x80",    // a byte outside ASCII
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Decode(text), Base64Error);
    }
    try {
        Decode("Zm9v YmFy");
        FAIL();
    } catch (const Base64Error& e) {
        EXPECT_STREQ(e.what(), "the text is not base64: character 32 at offset 4");
    }
}

}  // namespace
}  // namespace Tamsel::Base64
