// Every hex example of the records of every domain, and the wire forms of their edge cases,
// as one table: the record filled from JSON writes the bytes, and the bytes read back into a
// record that holds the same values and writes the same bytes again.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/tars/Descriptor.h"
#include "platform/tars/TarsStruct.h"
#include "protocol/Registry.h"
#include "tests/protocol/test_util.h"

namespace {

// Drives records by name through the encoder and decoder and compares the result with bytes
// written out by hand. Each row names a record, the JSON that fills it, whether it is wrapped in a
// begin and an end head, and the expected hex. EncodeAndDecode runs a row in both directions and
// uses AsRead to allow for the one difference a trip over the wire makes, a none map turning into
// an empty one. StringLengthForms builds its expected bytes in code instead, because its strings
// run to 70000 bytes.
struct Example {
    const char* what;
    const char* record;
    const char* json;  // fields not named keep their starting values
    bool wrapped;
    const char* hex;
};

// The letter x is one byte in UTF-8, so n is the length in bytes as well as in characters.
std::string S(size_t n) { return std::string(n, 'x'); }

// The bare encoding of a new UserId and of a new PlenthId, nested in the cases below.
#define USER_ID "0C 16 00 26 00 36 00 4C 50 01 66 00 7C"
// A macro, so that it joins with neighbouring literals in a row, as in "0A " PLENTH_ID " 0B"; a
// const char* could not. Most fields are zero heads or empty strings, and 90 01 is the value 1 at
// tag 9.
#define PLENTH_ID "0C 1C 26 00 36 00 4C 56 00 6C 76 00 8C 90 01 A6 00 BC"

// A head byte holds the tag in its high half and the type in its low half. Types 0 to 3 are
// integers of 1, 2, 4 and 8 bytes, 4 is a float, 6 a short string, 8 a map, 9 a list, A and B the
// begin and end of a record, and C a zero with no bytes after it. So 10 14 is tag 1 with the value
// 20. From tag 15 the high half is F and the tag follows in its own byte: FC 10 is a zero at tag
// 16. List elements and map keys use tag 0, map values tag 1.
const Example kExamples[] = {
    {"PageReq offset 1, size 20, bare", "PageReq", R"({"offset":1,"size":20})", false, "00 01 10 14"},
    {"PageReq offset 1, size 20, wrapped", "PageReq", R"({"offset":1,"size":20})", true, "0A 00 01 10 14 0B"},
    {"a new UserId, bare", "UserId", "{}", false, "0C 16 00 26 00 36 00 4C 50 01 66 00 7C"},
    {"PageReq offset 0, size 20 (the display example)", "PageReq", R"({"offset":0,"size":20})", false, "0C 10 14"},
    {"int32 -1 is one byte FF", "PageReq", R"({"offset":-1})", false, "00 FF 1C"},
    {"int32 127 takes one byte", "PageReq", R"({"offset":127})", false, "00 7F 1C"},
    {"int32 128 takes two bytes", "PageReq", R"({"offset":128})", false, "01 00 80 1C"},
    {"int32 32768 takes four bytes", "PageReq", R"({"offset":32768})", false, "02 00 00 80 00 1C"},
    {"int32 -32769 takes four bytes", "PageReq", R"({"offset":-32769})", false, "02 FF FF 7F FF 1C"},
    {"int64 2147483648 takes eight bytes", "TinyUser", R"({"uid":2147483648})", false, "03 00 00 00 00 80 00 00 00 16 00 26 00"},
    {"int64 2147483647 takes four bytes", "TinyUser", R"({"uid":2147483647})", false, "02 7F FF FF FF 16 00 26 00"},
    {"int64 -2147483649 takes eight bytes", "TinyUser", R"({"uid":-2147483649})", false, "03 FF FF FF FF 7F FF FF FF 16 00 26 00"},
    {"a false bool is a zero head, true one byte 1", "URoomStatus", R"({"onlive":false,"mute":true})", false,
     "0C 1C 2C 30 01 46 00 56 00 6C 7C"},
    {"a new URoomStatus has onlive true", "URoomStatus", "{}", false, "0C 1C 20 01 3C 46 00 56 00 6C 7C"},
    {"UserBase fields from tag 15 have two-byte heads; privacySetting 0 is FC 10", "UserBase", "{}", false,
     "0C 16 00 26 00 36 00 4C 5C 66 00 7C AC BC C6 00 D6 00 EC FC 10 F6 11 00 F6 13 00 FC 14 FC 15 FC 17 F6 18 00"},
    {"EGender UNKNOWN (-1) travels as FF", "UserBase", R"({"gender":-1})", false,
     "0C 16 00 26 00 36 00 40 FF 5C 66 00 7C AC BC C6 00 D6 00 EC FC 10 F6 11 00 F6 13 00 FC 14 FC 15 FC 17 F6 18 00"},
    {"a none record writes nothing (CommonReq wrapped with tId none)", "CommonReq", R"({"tId":null})", true, "0A 0B"},
    {"a nested record at tag 0", "CommonReq", R"({"tId":{"uid":7}})", false,
     "0A 00 07 16 00 26 00 36 00 4C 50 01 66 00 7C 0B"},
    {"Header carries PlenthId", "Header", R"({"tId":{"iIdType":1,"lUserid":42}})", false,
     "0A 00 01 10 2A 26 00 36 00 4C 56 00 6C 76 00 8C 90 01 A6 00 BC 0B"},
    {"an empty list writes a list head and a zero count", "Tag", R"({"countryCodes":[]})", false,
     "0C 16 00 2C 3C 4C 5C 69 0C"},
    {"a list of strings", "Tag", R"({"tagId":3,"countryCodes":["CN","ID"]})", false,
     "00 03 16 00 2C 3C 4C 5C 69 00 02 06 02 43 4E 06 02 49 44"},
    {"a none list writes nothing", "UserBaseList", R"({"bases":null})", false, "10 01"},
    {"a list of records", "UserBaseList", R"({"bases":[{"uid":1}],"hasMore":false})", false,
     "09 00 01 0A 00 01 16 00 26 00 36 00 4C 5C 66 00 7C AC BC C6 00 D6 00 EC FC 10 F6 11 00 F6 13 00 FC 14 FC 15 FC 17 F6 18 00 0B 1C"},
    {"a new CreateLiveRoomReq: language 1, micFree true", "CreateLiveRoomReq", "{}", false,
     "16 00 26 00 3C 46 00 5C 60 01 70 01 8C 96 00"},
    {"a new SetMuteReq asks to mute", "SetMuteReq", "{}", false, "1C 20 01"},
    {"a new BulletFormat: fontColor -1 in one byte", "BulletFormat", "{}", false, "00 FF 1C"},
    {"a new MessageFormat", "MessageFormat", "{}", false, "00 FF"},
    {"omMicHour 0 is a full float", "ListRankItem4HostCollectActivity", "{}", false, "14 00 00 00 00 2C"},
    {"omMicHour 1.5", "ListRankItem4HostCollectActivity", R"({"omMicHour":1.5})", false, "14 3F C0 00 00 2C"},
    {"a new UserTaskList: no list, hasMore true", "UserTaskList", "{}", false, "10 01"},
    {"a new Topic", "Topic", "{}", false, "0C 16 00 2C 3C 4C 50 01 6C 76 00 86 00 9C"},
    {"a new TopicList", "TopicList", "{}", false, "10 01"},
    {"a new SubscribeReq: tId none writes nothing", "SubscribeReq", "{}", false, "1C 20 01 3C"},
    {"a new HasFollowRsp: the none map writes an empty map", "HasFollowRsp", "{}", false, "08 0C"},
    {"a TopicCategory with id 5 and title ab", "TopicCategory", R"({"id":5,"title":"ab"})", false, "00 05 16 02 61 62"},
    {"a new Comment", "Comment", "{}", false, "0C 16 00 46 00 5C 6C 8C 9C AC BC C0 01 EC"},
    {"a new SubComment: liked at tag 10", "SubComment", "{}", false, "0C 16 00 46 00 5C 6C 7C 8C 9C A0 01"},
    {"a new InteractiveData", "InteractiveData", "{}", false, "0C 1C 2C 30 01 4C 6C"},
    {"a new LikeReq", "LikeReq", "{}", false, "1C 2C 3C 40 01 5C"},
    {"a new Article: two-byte heads from tag 15", "Article", "{}", false,
     "0C 16 00 3C 46 00 56 00 76 00 8C 9C A6 00 BC CC EC FC 0F F6 11 00 FC 14 FC 15 FC 19 FC 1A FC 1C"},
    {"a new ArticleList", "ArticleList", "{}", false, "10 01"},
    {"a new EvtArticleIData: hasHit true", "EvtArticleIData", "{}", false, "0C 10 01"},
    {"GetArticleListReq sortType HOTEST is 11 at tag 3", "GetArticleListReq", R"({"sortType":11})", false, "1C 2C 30 0B"},
    {"TSubReq with vTopicIds none writes only tId", "TSubReq", R"({"tId":{}})", false, "0A " PLENTH_ID " 0B"},
    {"TSubReq with an empty vTopicIds writes a zero count", "TSubReq", R"({"vTopicIds":[]})", false, "19 0C"},
    {"TSendDanmakuReq with extraData none writes an empty map at tag 3", "TSendDanmakuReq", "{}", false, "1C 38 0C"},
    {"AddBanListReq: tId nested at tag 0, tid 42 at tag 1", "AddBanListReq", R"({"tId":{},"tid":42})", false,
     "0A " USER_ID " 0B 10 2A 2C"},
    {"RoomSeatMap: an empty inner map under its seat-type key", "RoomSeatMap", R"({"typeIdxSeatMap":{"1":{}}})", false,
     "08 00 01 00 01 18 0C"},
    {"RoomSeatMap: a map in a map", "RoomSeatMap", R"({"typeIdxSeatMap":{"2":{"3":{"idx":9}}}})", false,
     "08 00 01 00 02 18 00 01 00 03 1A 10 09 2C 3C 0B"},
    {"a new OrderGoodsItem has quantity 1", "OrderGoodsItem", "{}", false, "0C 10 01"},
    {"a new ListPellixResourcesReq has size 20", "ListPellixResourcesReq", "{}", false, "1C 2C 30 14 4C"},
};

// The JSON form a record reads back as: a none map comes back as an empty one, in nested
// records too.
nlohmann::json AsRead(nlohmann::json j, const tamsel::tars::RecordInfo& info) {
    // Walks the descriptor, not the JSON, because only the descriptor tells a none map from a none
    // list or record; those two stay null.
    for (const auto& f : info.Fields()) {
        // A reference, so the assignments below change j itself. j was passed by value, which
        // leaves the caller's JSON as it was.
        nlohmann::json& v = j[f.name];
        const std::string type = f.type;
        // rfind with position 0 matches only at the start of the type word. A type such as "list
        // of Tag" fits neither branch, so list elements are left as they are.
        if (type.rfind("map ", 0) == 0 && v.is_null()) {
            v = nlohmann::json::object();
        } else if (const auto* nested = tamsel::protocol::FindRecord(type); nested && v.is_object()) {
            // Reached only for a field whose type word is a record name and whose value is
            // present; a scalar type finds no record, and a none record is not an object.
            v = AsRead(v, *nested);
        }
    }
    return j;
}

TEST(HexExamples, EncodeAndDecode) {
    for (const Example& e : kExamples) {
        // Adds the row's description to a failure. The checks below are EXPECTs, so a mismatch in
        // one row does not keep the later rows from running.
        SCOPED_TRACE(e.what);
        const auto record = testutil::FromJson(e.record, e.json);
        const auto bytes = e.wrapped ? tamsel::tars::EncodeWrapped(*record) : tamsel::tars::EncodeBare(*record);
        // The table's hex goes through Unhex and Hex so that its spaces and capitals do not count:
        // "00 01 10 14" is compared as 00011014.
        EXPECT_EQ(testutil::Hex(bytes), testutil::Hex(testutil::Unhex(e.hex)));

        // A fresh record, so what it holds after decoding comes from the bytes or from its
        // starting values, and not from the record that was encoded.
        const auto back = testutil::New(e.record);
        if (e.wrapped) {
            // Decodes the hex of the table rather than the bytes just encoded, so the reader is
            // checked on its own and an encoder slip cannot hide a matching decoder slip.
            tamsel::tars::DecodeWrapped(testutil::Unhex(e.hex), *back);
        } else {
            tamsel::tars::DecodeBare(testutil::Unhex(e.hex), *back);
        }
        // Both sides are parsed, so this compares values and not JSON text. For a new HasFollowRsp
        // the map is null in the first record and {} in the one read back, and AsRead brings the
        // two together.
        EXPECT_EQ(nlohmann::json::parse(tamsel::tars::ToJson(*back)),
                  AsRead(nlohmann::json::parse(tamsel::tars::ToJson(*record)), *record->Info()));
        // Holds for none maps too, since none and empty are both written as a map head and a zero
        // count, 08 0C at tag 0.
        const auto again = e.wrapped ? tamsel::tars::EncodeWrapped(*back) : tamsel::tars::EncodeBare(*back);
        EXPECT_EQ(testutil::Hex(again), testutil::Hex(bytes));
    }
}

TEST(HexExamples, StringLengthForms) {
    // A string of 255 UTF-8 bytes uses type 6, one of 256 bytes type 7 with a four-byte length.
    for (size_t n : {size_t{0}, size_t{1}, size_t{255}, size_t{256}, size_t{70000}}) {
        SCOPED_TRACE(n);
        // The inner braces are a name and a value, which the JSON library takes as an object with
        // one key.
        nlohmann::json j = {{"rs", S(n)}};
        const auto record = testutil::FromJson("PellixState", j.dump());
        const auto bytes = tamsel::tars::EncodeBare(*record);
        std::string expected = "0c1600";  // id 0, name ""
        if (n < 256) {
            // 26 is tag 2 with type 6, followed by a one-byte length: 2600 for the empty string
            // and 26ff for 255 bytes, the longest that fits.
            expected += "26" + testutil::Hex({static_cast<uint8_t>(n)});
        } else {
            // 27 is tag 2 with type 7, and the length follows with its highest byte first. Each
            // cast keeps the low eight bits of the shifted value: 256 gives 00000100, and 70000
            // gives 00011170.
            expected += "27" + testutil::Hex({static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16),
                                              static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)});
        }
        // The closing 3c is a zero at tag 3, the field after the string. It has to follow the last
        // x directly, so a wrong length or a stray terminator shows up.
        expected += testutil::Hex(std::vector<uint8_t>(n, 'x')) + "3c";
        EXPECT_EQ(testutil::Hex(bytes), expected);
        const auto decoded = testutil::New("PellixState");
        tamsel::tars::DecodeBare(bytes, *decoded);
        // The JSON texts can be compared without parsing, as both come from ToJson on the same
        // record type.
        EXPECT_EQ(tamsel::tars::ToJson(*decoded), tamsel::tars::ToJson(*record));
    }
}

}  // namespace
