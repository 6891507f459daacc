// One table of decode cases (the Tars read rules and the mends of issue 4): absent fields
// keep their starting values, higher and unknown tags are skipped, a field after a higher tag
// is absent, repeated tags and map keys, each error text; then truncation at every byte.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/tars/Errors.h"
#include "platform/tars/TarsStruct.h"
#include "testing/Sample.h"
#include "tests/protocol/schema.h"
#include "tests/protocol/test_util.h"

namespace {

// Decodes hand-written byte strings into records and compares either the resulting JSON or the
// error text, then checks that cut encodings fail where they should. Each table row names a record
// type, its bytes and one expectation; the table test creates the record, picks the bare or
// wrapped decoder and judges the outcome. The truncation test works from generated values instead
// and uses a second, independent encoder to learn where fields end. Both create a new record for
// each decode, so no field value leaks from one attempt into the next.
struct Case {
    // Shown as the trace of a failing row, so it should tell the rows apart.
    const char* what;
    // Type name passed to Make, which turns it into an empty record.
    const char* record;
    // Input bytes as hex pairs, with spaces for reading. An empty text is valid and stands for
    // input of zero bytes.
    const char* hex;
    // True when the fields sit inside a struct at tag 0 that has its own begin and end bytes.
    // False when the fields follow one another up to the end of the input, so that running out of
    // bytes between two fields is a normal end.
    bool wrapped;
    const char* expect;  // JSON members the result must have, or the error text after "error: "
};

// In Tars a field starts with a head byte: the high four bits hold the tag and the low four bits
// the type, and a high half of F means that the tag is in the next byte. So 10 14 is a one-byte
// integer 20 at tag 1. The rows fall into three groups, starting values, skipping and errors. A
// success row may list just the members it cares about; an error row has to give the whole
// message.
const Case kCases[] = {
    // Absent fields keep their starting values.
    {"UserId from empty input: starting values, testMode true", "UserId", "", false,
     R"({"uid":0,"guid":"","token":"","tokenType":0,"testMode":true,"lcid":0})"},
    {"UserId from input without tag 5: testMode true", "UserId", "00 01 16 01 61", false, R"({"uid":1,"guid":"a","testMode":true})"},
    {"URoomStatus without tag 2: onlive true", "URoomStatus", "00 05", false, R"({"roomId":5,"onlive":true})"},
    {"URoomStatus with tag 2 as a zero head: onlive false", "URoomStatus", "2C", false, R"({"onlive":false})"},
    {"UserInfoList without tags 0 and 1: infos none, hasMore true", "UserInfoList", "", false, R"({"infos":null,"hasMore":true})"},
    {"UserBaseList with hasMore 0", "UserBaseList", "10 00", false, R"({"bases":null,"hasMore":false})"},
    {"UserBase from empty input: nested records and lists none", "UserBase", "", false,
     R"({"pellixState":null,"roomStatus":null,"relation":null,"userTags":null,"member":null,"nickName":""})"},
    {"an absent map reads as an empty map", "SampleAll", "", false, R"({"names":{},"byId":{},"inner":null,"ints":null,"later":-1})"},
    // Skipping.
    {"higher tags after the known fields of a bare record are ignored", "PageReq",
     "00 01 10 14 26 03 61 62 63 3A 0C 0B 49 00 01 00 05 58 0C 6D 00 00 02 01 02 75 40 49 0F D0 85 3F F8 00 00 00 00 00 00 FC 20", false,
     R"({"offset":1,"size":20})"},
    {"unknown fields of every type after a nested record's known fields are skipped to its struct end", "PageReq",
     "0A 00 01 10 14 26 03 61 62 63 3A 0C 0B 49 00 01 00 05 58 0C 6D 00 00 02 01 02 75 40 49 0F D0 85 3F F8 00 00 00 00 00 00 FC 20 "
     "F8 21 00 01 00 01 16 01 62 0B", true,
     R"({"offset":1,"size":20})"},
    {"a nested record's unknown fields are skipped up to its struct end", "CommonReq",
     "0A 00 07 FA 1E 06 01 78 0B F9 20 00 01 0C 0B", false, 
     R"({"tId":{"uid":7,"guid":"","token":"","userAgent":"","tokenType":0,"testMode":true,"countryCode":"","lcid":0}})"},
    {"a field that arrives after a higher tag is absent", "PageReq", "10 14 00 01", false, R"({"offset":0,"size":20})"},
    {"a repeated tag gives the first value; the second is skipped", "PageReq", "00 01 00 02 10 14", false, R"({"offset":1,"size":20})"},
    {"a lower tag of any type is skipped whole", "PageReq", "0C 09 00 02 06 01 41 06 01 42 10 14", false, R"({"offset":0,"size":20})"},
    {"a map with a repeated key holds the later value", "SampleAll", "B8 00 02 00 01 16 01 61 00 01 16 01 62", false, R"({"names":{"1":"b"}})"},
    {"an empty simple list reads as an empty list", "Tag", "6D 00 0C", false, R"({"countryCodes":[]})"},
    {"a double field accepts a float", "SampleAll", "44 3F C0 00 00", false, R"({"f64":1.5})"},
    {"int64 accepts every integer width", "SampleAll", "13 FF FF FF FF FF FF FF FE", false, R"({"i64":-2})"},
    {"a string keeps zero bytes", "UserId", "16 03 61 00 62", false, R"({"guid":"a\u0000b"})"},
    {"0x14 bytes are plain UTF-8, not special pairs", "UserId", "16 03 14 41 42", false, R"({"guid":"\u0014AB"})"},
    {"multi-byte UTF-8", "UserId", "16 05 C2 B7 E4 B8 AD", false, R"({"guid":"\u00b7\u4e2d"})"},
    {"a wrapped record", "PageReq", "0A 00 01 10 14 0B", true, R"({"offset":1,"size":20})"},
    {"the wrapped record's trailing unknown fields are skipped", "PageReq", "0A 00 01 10 14 26 01 61 0B", true, R"({"offset":1})"},
    // Error texts.
    {"string for an int32", "PageReq", "06 01 61", false, "error: type mismatch."},
    {"eight-byte integer for an int32", "PageReq", "03 00 00 00 00 00 00 00 01", false, "error: type mismatch."},
    {"two-byte integer for a bool", "URoomStatus", "21 00 01", false, "error: type mismatch."},
    {"integer for a string", "UserId", "10 05", false, "error: type mismatch."},
    {"integer for a record", "CommonReq", "00 01", false, "error: type mismatch."},
    {"struct for a list", "Tag", "6A 0B", false, "error: type mismatch."},
    {"double for a float", "SampleAll", "35 3F F8 00 00 00 00 00 00", false, "error: type mismatch."},
    {"a simple list with elements for a list of strings", "Tag", "6D 00 00 01 41", false, "error: type mismatch."},
    {"map for a list", "Tag", "68 0C", false, "error: type mismatch."},
    {"wrapped record missing", "PageReq", "", true, "error: require field not exist."},
    {"wrapped record at another tag", "PageReq", "1A 0B", true, "error: require field not exist."},
    {"wrapped record of another type", "PageReq", "00 01", true, "error: type mismatch."},
    {"list count at tag 1", "Tag", "69 10 01", false, "error: require field not exist."},
    {"list element at tag 1", "Tag", "69 00 01 16 01 61", false, "error: require field not exist."},
    {"map value at tag 2", "SampleAll", "B8 00 01 00 01 26 01 61", false, "error: require field not exist."},
    {"negative list count", "Tag", "69 00 FF", false, "error: size invalid: -1"},
    {"negative map count", "SampleAll", "B8 00 FF", false, "error: size invalid: -1"},
    {"negative count of a skipped list", "PageReq", "0C 09 00 FF 10 14", false, "error: size invalid: -1"},
    {"list count beyond the bytes left, refused before reserving", "Tag", "69 00 7F", false, "error: size invalid: 127"},
    {"map count beyond the bytes left", "SampleAll", "B8 02 7F FF FF FF", false, "error: size invalid: 2147483647"},
    {"string longer than 104857600", "UserId", "17 06 40 00 01", false, "error: string too long: 104857601"},
    {"negative string length", "UserId", "17 FF FF FF FF", false, "error: string too long: -1"},
    {"type code 14 in a skipped field", "UserBase", "00 01 0E", false, "error: invalid type."},
    {"type code 15 in a skipped field", "PageReq", "0C 0F 10 14", false, "error: invalid type."},
    {"integer without its byte", "PageReq", "00", false, "error: read file to end"},
    {"four-byte integer cut short", "PageReq", "02 00 00", false, "error: read file to end"},
    {"two-byte head cut after its first byte", "UserBase", "F0", false, "error: read file to end"},
    {"string cut short by the end of input (mended: an error, not a short string)", "UserId", "16 05 61 62", false,
     "error: read file to end"},
    {"four-byte string length cut short", "UserId", "17 00 00", false, "error: read file to end"},
    {"nested record not closed", "CommonReq", "0A 00 01", false, "error: read file to end"},
    {"list that ends before its count of elements", "Tag", "69 00 02 06 01 41", false, "error: read file to end"},
    {"list without its count", "Tag", "69", false, "error: read file to end"},
    {"simple list cut short", "Tag", "6D 00 00 03 41", false, "error: read file to end"},
    {"wrapped record without its struct end", "PageReq", "0A 00 01 10 14", true, "error: read file to end"},
    {"invalid UTF-8 (mended: strict UTF-8)", "UserId", "16 02 C3 28", false, "error: invalid utf-8 in string"},
    {"overlong UTF-8", "UserId", "16 02 C0 AF", false, "error: invalid utf-8 in string"},
    {"UTF-8 surrogate", "UserId", "16 03 ED A0 80", false, "error: invalid utf-8 in string"},
    {"UTF-8 above U+10FFFF", "UserId", "16 04 F4 90 80 80", false, "error: invalid utf-8 in string"},
    {"UTF-8 cut inside a character", "UserId", "16 02 61 E4", false, "error: invalid utf-8 in string"},
};

// SampleAll is created directly, and each other name is left to testutil::New. A row that uses a
// record type unknown to both needs a branch here.
std::shared_ptr<tamsel::TarsStruct> Make(const std::string& name) {
    if (name == "SampleAll") return std::make_shared<tamsel::SampleAll>();
    return testutil::New(name);
}

// Each row ends in one of two ways. A decode error is compared with the expected text inside the
// handler, and the loop goes on to the next row; a successful decode falls through to the JSON
// comparison. A row that expects JSON but throws fails in the handler, because its expectation
// cannot equal a text that starts with "error: ".
TEST(DecodeCases, Table) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const auto record = Make(c.record);
        const std::string expect = c.expect;
        const auto bytes = testutil::Unhex(c.hex);
        try {
            if (c.wrapped) {
                tamsel::tars::DecodeWrapped(bytes, *record);
            } else {
                tamsel::tars::DecodeBare(bytes, *record);
            }
        } catch (const tamsel::tars::DecodeError& e) {
            EXPECT_EQ("error: " + std::string(e.what()), expect);
            continue;
        }
        // rfind with position 0 matches only at the start, so it returns 0 exactly when the row
        // expected an error. Being an ASSERT, it leaves the whole test, and later rows do not run.
        ASSERT_NE(expect.rfind("error: ", 0), 0u) << "decoded, but expected " << expect;
        const auto got = nlohmann::json::parse(tamsel::tars::ToJson(*record));
        const auto want = nlohmann::json::parse(expect);
        // Compares the members the row names and no others, so a wrong value in an unnamed member
        // goes unnoticed. A member name that the record lacks makes at() throw, which fails the
        // test.
        for (const auto& [key, value] : want.items()) EXPECT_EQ(got.at(key), value) << key;
    }
}

TEST(DecodeCases, ErrorOffsetPointsAtTheFailure) {
    const auto r = testutil::New("PageReq");
    try {
        // The first field takes bytes 0 and 1 and decodes well. The second has a string where the
        // record wants an integer, so the expected offset is 2, the start of that field and not
        // the end of the input.
        tamsel::tars::DecodeBare(testutil::Unhex("00 01 16 01 61"), *r);
        // Reached if nothing was thrown. Without it, a decode that wrongly succeeds would pass
        // with no check run.
        FAIL();
    } catch (const tamsel::tars::DecodeError& e) {
        EXPECT_STREQ(e.what(), "type mismatch.");
        EXPECT_EQ(e.offset(), 2u);
    }
}

// The full UserBase of the round-trip test, cut at every byte.
TEST(DecodeCases, TruncationAtEveryByte) {
    const auto tables = schema::Load(schema::TablesDir() + "/shared.txt");
    for (const char* name : {"UserBase", "UserInfoList", "Header", "Tag"}) {
        SCOPED_TRACE(name);
        const schema::Record& table = tables.at(name);
        schema::Type self{name, nullptr, nullptr};
        const nlohmann::json value = schema::MakeValue(tables, self, 1, "null", 0);
        // Top-level field boundaries, from the independent encoder field by field.
        std::set<size_t> boundaries = {0};
        std::string bare;
        for (const auto& f : table.fields) {
            schema::Encode(bare, tables, *f.type, value.at(f.name), f.tag);
            // The running size after each field is a place where a cut is legal. With fields
            // encoded as 00 01 and 10 14 the set would be 0, 2 and 4, so cuts at 1 and 3 must
            // fail. A field that writes nothing adds no new entry, because the set drops
            // duplicates.
            boundaries.insert(bare.size());
        }
        const auto record = testutil::FromJson(name, value.dump());
        const auto full = tamsel::tars::EncodeBare(*record);
        // The boundaries were measured on the independent encoder's output. They apply to this
        // encoding only if both are equal byte for byte, so a difference stops the test here.
        ASSERT_EQ(testutil::ToBytes(full), bare);
        const auto wrapped = tamsel::tars::EncodeWrapped(*record);

        // Stops one short of the full size: each n is a real cut, from no bytes up to all but the
        // last one.
        for (size_t n = 0; n < full.size(); ++n) {
            const std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<long>(n));
            bool ok = true;
            try {
                // Decodes into a new record each time; its contents are dropped, because only
                // success or failure matters here.
                tamsel::tars::DecodeBare(cut, *Make(name));
            } catch (const tamsel::tars::DecodeError&) {
                ok = false;
            }
            // A bare record cut between two of its fields is that record with the rest absent;
            // cut anywhere else, it is an error.
            EXPECT_EQ(ok, boundaries.count(n) == 1) << "bare cut at " << n;
        }
        // The wrapped form has no legal cut, not even between two fields, because the byte that
        // ends the struct is missing from each prefix. At 0 even the opening head is absent.
        for (size_t n = 0; n < wrapped.size(); ++n) {
            const std::vector<uint8_t> cut(wrapped.begin(), wrapped.begin() + static_cast<long>(n));
            EXPECT_THROW(tamsel::tars::DecodeWrapped(cut, *Make(name)), tamsel::tars::DecodeError) << "wrapped cut at " << n;
        }
    }
}

}  // namespace
