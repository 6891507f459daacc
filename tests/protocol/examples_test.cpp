// Every hex example of Parts 2.101 to 2.103 (and their edge cases worth testing), as one
// table: the record filled from JSON encodes to the bytes, and the bytes decode back to it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/tars/TarsStruct.h"
#include "tests/protocol/test_util.h"

namespace {

struct Example {
    const char* what;
    const char* record;
    const char* json;  // fields not named keep their starting values
    bool wrapped;
    const char* hex;
};

std::string S(size_t n) { return std::string(n, 'x'); }

const Example kExamples[] = {
    {"2.101: PageReq offset 1, size 20, bare", "PageReq", R"({"offset":1,"size":20})", false, "00 01 10 14"},
    {"2.101: PageReq offset 1, size 20, wrapped", "PageReq", R"({"offset":1,"size":20})", true, "0A 00 01 10 14 0B"},
    {"2.101: a new UserId, bare", "UserId", "{}", false, "0C 16 00 26 00 36 00 4C 50 01 66 00 7C"},
    {"2.101: PageReq offset 0, size 20 (the display example)", "PageReq", R"({"offset":0,"size":20})", false, "0C 10 14"},
    {"2.101: int32 -1 is one byte FF", "PageReq", R"({"offset":-1})", false, "00 FF 1C"},
    {"2.101: int32 127 takes one byte", "PageReq", R"({"offset":127})", false, "00 7F 1C"},
    {"2.101: int32 128 takes two bytes", "PageReq", R"({"offset":128})", false, "01 00 80 1C"},
    {"2.101: int32 32768 takes four bytes", "PageReq", R"({"offset":32768})", false, "02 00 00 80 00 1C"},
    {"2.101: int32 -32769 takes four bytes", "PageReq", R"({"offset":-32769})", false, "02 FF FF 7F FF 1C"},
    {"2.101: int64 2147483648 takes eight bytes", "TinyUser", R"({"uid":2147483648})", false, "03 00 00 00 00 80 00 00 00 16 00 26 00"},
    {"2.101: int64 2147483647 takes four bytes", "TinyUser", R"({"uid":2147483647})", false, "02 7F FF FF FF 16 00 26 00"},
    {"2.101: int64 -2147483649 takes eight bytes", "TinyUser", R"({"uid":-2147483649})", false, "03 FF FF FF FF 7F FF FF FF 16 00 26 00"},
    {"2.101: a false bool is a zero head, true one byte 1", "URoomStatus", R"({"onlive":false,"mute":true})", false,
     "0C 1C 2C 30 01 46 00 56 00 6C 7C"},
    {"2.102: a new URoomStatus has onlive true", "URoomStatus", "{}", false, "0C 1C 20 01 3C 46 00 56 00 6C 7C"},
    {"2.102: UserBase fields from tag 15 have two-byte heads; privacySetting 0 is FC 10", "UserBase", "{}", false,
     "0C 16 00 26 00 36 00 4C 5C 66 00 7C AC BC C6 00 D6 00 EC FC 10 F6 11 00 F6 13 00 FC 14 FC 15 FC 17 F6 18 00"},
    {"2.102: EGender UNKNOWN (-1) travels as FF", "UserBase", R"({"gender":-1})", false,
     "0C 16 00 26 00 36 00 40 FF 5C 66 00 7C AC BC C6 00 D6 00 EC FC 10 F6 11 00 F6 13 00 FC 14 FC 15 FC 17 F6 18 00"},
    {"2.101: a none record writes nothing (CommonReq wrapped with tId none)", "CommonReq", R"({"tId":null})", true, "0A 0B"},
    {"2.101: a nested record at tag 0", "CommonReq", R"({"tId":{"uid":7}})", false,
     "0A 00 07 16 00 26 00 36 00 4C 50 01 66 00 7C 0B"},
    {"2.101: Header carries PlenthId", "Header", R"({"tId":{"iIdType":1,"lUserid":42}})", false,
     "0A 00 01 10 2A 26 00 36 00 4C 56 00 6C 76 00 8C 90 01 A6 00 BC 0B"},
    {"2.101: an empty list writes a list head and a zero count", "Tag", R"({"countryCodes":[]})", false,
     "0C 16 00 2C 3C 4C 5C 69 0C"},
    {"2.101: a list of strings", "Tag", R"({"tagId":3,"countryCodes":["CN","ID"]})", false,
     "00 03 16 00 2C 3C 4C 5C 69 00 02 06 02 43 4E 06 02 49 44"},
    {"2.101: a none list writes nothing", "UserBaseList", R"({"bases":null})", false, "10 01"},
    {"2.101: a list of records", "UserBaseList", R"({"bases":[{"uid":1}],"hasMore":false})", false,
     "09 00 01 0A 00 01 16 00 26 00 36 00 4C 5C 66 00 7C AC BC C6 00 D6 00 EC FC 10 F6 11 00 F6 13 00 FC 14 FC 15 FC 17 F6 18 00 0B 1C"},
};

TEST(HexExamples, EncodeAndDecode) {
    for (const Example& e : kExamples) {
        SCOPED_TRACE(e.what);
        const auto record = testutil::FromJson(e.record, e.json);
        const auto bytes = e.wrapped ? tamsel::tars::EncodeWrapped(*record) : tamsel::tars::EncodeBare(*record);
        EXPECT_EQ(testutil::Hex(bytes), testutil::Hex(testutil::Unhex(e.hex)));

        const auto back = testutil::New(e.record);
        if (e.wrapped) {
            tamsel::tars::DecodeWrapped(testutil::Unhex(e.hex), *back);
        } else {
            tamsel::tars::DecodeBare(testutil::Unhex(e.hex), *back);
        }
        EXPECT_EQ(tamsel::tars::ToJson(*back), tamsel::tars::ToJson(*record));
    }
}

TEST(HexExamples, StringLengthForms) {
    // A string of 255 UTF-8 bytes uses type 6, one of 256 bytes type 7 (Part 2.101).
    for (size_t n : {size_t{0}, size_t{1}, size_t{255}, size_t{256}, size_t{70000}}) {
        SCOPED_TRACE(n);
        nlohmann::json j = {{"rs", S(n)}};
        const auto record = testutil::FromJson("PellixState", j.dump());
        const auto bytes = tamsel::tars::EncodeBare(*record);
        std::string expected = "0c1600";  // id 0, name ""
        if (n < 256) {
            expected += "26" + testutil::Hex({static_cast<uint8_t>(n)});
        } else {
            expected += "27" + testutil::Hex({static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16),
                                              static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)});
        }
        expected += testutil::Hex(std::vector<uint8_t>(n, 'x')) + "3c";
        EXPECT_EQ(testutil::Hex(bytes), expected);
        const auto decoded = testutil::New("PellixState");
        tamsel::tars::DecodeBare(bytes, *decoded);
        EXPECT_EQ(tamsel::tars::ToJson(*decoded), tamsel::tars::ToJson(*record));
    }
}

}  // namespace
