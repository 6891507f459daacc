// Display golden texts (entries of one line each, indented by tabs) for scalar, record, list,
// map, none and empty values, and the JSON form (floats widened to double, at most 15
// significant digits) including a UserBase
// round trip.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/tars/Errors.h"
#include "platform/tars/Json.h"
#include "platform/tars/TarsStruct.h"
#include "protocol/shared/Identity.h"
#include "protocol/shared/User.h"
#include "testing/Sample.h"
#include "testing/other/Uses.h"
#include "tests/protocol/test_util.h"

namespace {

using tamsel::tars::DisplayText;

// Fills records through their setters and compares two text forms with exact expected strings: an
// indented display for people, and JSON that can be read back. The display tests go from scalars
// to nested maps, and the JSON tests add number formatting, error paths and unknown members. Later
// tests send the same records through the binary encoding too, using the JSON text as the measure
// of equality. The expected strings depend on field order and starting values, so a change to a
// record's fields shows up here.
TEST(Display, PageReqDisplayExample) {
    tamsel::PageReq r;
    r.size(20);
    EXPECT_EQ(DisplayText(r), "\toffset: 0\n\tsize: 20\n");
}

TEST(Display, ScalarsBoolsAndStrings) {
    tamsel::URoomStatus r;
    r.roomId(-5);
    r.mute(true);
    r.roomName("Room \xE4\xB8\xAD");
    // onlive reads T although it was not set, because that is its starting value. An empty string
    // leaves the label, colon and space with nothing after them, and the UTF-8 bytes of the name
    // pass through unchanged.
    EXPECT_EQ(DisplayText(r),
              "\troomId: -5\n"
              "\tonSeatType: 0\n"
              "\tonlive: T\n"
              "\tmute: T\n"
              "\troomIdStr: \n"
              "\troomName: Room \xE4\xB8\xAD\n"
              "\tupdateTime: 0\n"
              "\topenType: 0\n");
}

TEST(Display, NoneStringAndLevels) {
    tamsel::TinyUser r;
    r.uid(9);
    r.nickName(std::nullopt);
    // The second argument is the number of tabs before each line, and the calls without it match a
    // level of 1. A string that is none prints null, while an empty one prints nothing after its
    // label.
    EXPECT_EQ(DisplayText(r, 0), "uid: 9\nnickName: null\npellixId: \n");
    EXPECT_EQ(DisplayText(r, 2), "\t\tuid: 9\n\t\tnickName: null\n\t\tpellixId: \n");
}

TEST(Display, NestedRecordNoneRecordAndNoneList) {
    tamsel::CommonReq none;
    EXPECT_EQ(DisplayText(none), "null\n");  // a none record writes only "null"

    tamsel::Header h;
    auto id = std::make_shared<tamsel::PlenthId>();
    id->lUserid(42);
    id->sToken("t");
    h.tId(id);
    // The fields of a nested record sit one tab deeper than the field that holds it, and the
    // closing brace returns to that field's level.
    EXPECT_EQ(DisplayText(h),
              "\ttId: {\n"
              "\t\tiIdType: 0\n"
              "\t\tlUserid: 42\n"
              "\t\tsToken: t\n"
              "\t\tsGuid: \n"
              "\t\tlRequestId: 0\n"
              "\t\tsVOMARVer: \n"
              "\t\tiRegOrigin: 0\n"
              "\t\tsUA: \n"
              "\t\tvomarId: 0\n"
              "\t\ttestMode: T\n"
              "\t\tcountryCode: \n"
              "\t\tlcid: 0\n"
              "\t}\n");

    tamsel::UserBaseList list;
    // Unlike a none record, a none list keeps its label and indent. hasMore is T from its starting
    // value.
    EXPECT_EQ(DisplayText(list), "\tbases: null\n\thasMore: T\n");
}

TEST(Display, ListsOfScalarsAndRecordsAndEmptyLists) {
    tamsel::Tag tag;
    tag.tagId(3);
    tag.countryCodes(std::make_shared<std::vector<std::string>>(std::vector<std::string>{"CN", "ID"}));
    // A list has no brackets or count: each element repeats the field's label on a line of its
    // own.
    EXPECT_EQ(DisplayText(tag),
              "\ttagId: 3\n\ttagName: \n\ttagType: 0\n\tdisplay: 0\n\tidx: 0\n\tparentId: 0\n"
              "\tcountryCodes: CN\n\tcountryCodes: ID\n");
    tag.countryCodes(std::make_shared<std::vector<std::string>>());
    // An empty list therefore writes no line at all, so in this form it looks as if the field did
    // not exist, whereas a none list would show null.
    EXPECT_EQ(DisplayText(tag), "\ttagId: 3\n\ttagName: \n\ttagType: 0\n\tdisplay: 0\n\tidx: 0\n\tparentId: 0\n");

    tamsel::SampleAll s;
    auto inners = std::make_shared<std::vector<std::shared_ptr<tamsel::SampleInner>>>();
    for (int i = 1; i <= 2; ++i) {
        auto e = std::make_shared<tamsel::SampleInner>();
        e->a(i);
        inners->push_back(e);
    }
    s.inners(inners);
    s.longs(std::make_shared<std::vector<int64_t>>(std::vector<int64_t>{7, -8}));
    const std::string text = DisplayText(s);
    // Searches for two passages and not the whole text, so fields added elsewhere in the record
    // leave this test alone. The tabs and line ends inside each passage still have to match.
    EXPECT_NE(text.find("\tlongs: 7\n\tlongs: -8\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\tinners: {\n\t\ta: 1\n\t\tb: \n\t}\n\tinners: {\n\t\ta: 2\n\t\tb: \n\t}\n"), std::string::npos) << text;
}

TEST(Display, MapsEmptyNoneAndOfRecords) {
    tamsel::SampleAll s;
    s.f32(1.5f);
    s.f64(-0.25);
    s.names(std::make_shared<std::map<int32_t, std::string>>(std::map<int32_t, std::string>{{1, "a"}, {2, "b"}}));
    auto inner = std::make_shared<tamsel::SampleInner>();
    inner->a(5);
    inner->b("x");
    // The same inner record is used here and inside the nested map below, so the expected text
    // shows one value at two depths.
    s.byId(std::make_shared<std::map<int64_t, std::shared_ptr<tamsel::SampleInner>>>(
        std::map<int64_t, std::shared_ptr<tamsel::SampleInner>>{{10, inner}}));
    s.flags(std::make_shared<std::map<std::string, bool>>());
    s.counts(nullptr);
    auto nested = std::make_shared<std::map<int64_t, std::shared_ptr<std::map<int32_t, std::shared_ptr<tamsel::SampleInner>>>>>();
    (*nested)[3] = std::make_shared<std::map<int32_t, std::shared_ptr<tamsel::SampleInner>>>(
        std::map<int32_t, std::shared_ptr<tamsel::SampleInner>>{{4, inner}});
    s.nested(nested);
    // A map prints its size, then each pair in parentheses with key and value on lines of their
    // own, in key order. A map used as a value has no label and starts with its size, as in "1, {"
    // under key 3. The bare "null" line after text is the none record, without label or tabs. The
    // last two fields were not set and show their starting values.
    EXPECT_EQ(DisplayText(s),
              "\ti32: 0\n"
              "\ti64: 0\n"
              "\tflag: F\n"
              "\tf32: 1.5\n"
              "\tf64: -0.25\n"
              "\ttext: \n"
              "null\n"
              "\tints: null\n"
              "\tlongs: null\n"
              "\ttexts: null\n"
              "\tinners: null\n"
              "\tnames: 2, {\n"
              "\t\t(\n"
              "\t\t\t1\n"
              "\t\t\ta\n"
              "\t\t)\n"
              "\t\t(\n"
              "\t\t\t2\n"
              "\t\t\tb\n"
              "\t\t)\n"
              "\t}\n"
              "\tbyId: 1, {\n"
              "\t\t(\n"
              "\t\t\t10\n"
              "\t\t\t{\n"
              "\t\t\t\ta: 5\n"
              "\t\t\t\tb: x\n"
              "\t\t\t}\n"
              "\t\t)\n"
              "\t}\n"
              "\tflags: 0, {}\n"
              "\tnested: 1, {\n"
              "\t\t(\n"
              "\t\t\t3\n"
              "\t\t\t1, {\n"
              "\t\t\t\t(\n"
              "\t\t\t\t\t4\n"
              "\t\t\t\t\t{\n"
              "\t\t\t\t\t\ta: 5\n"
              "\t\t\t\t\t\tb: x\n"
              "\t\t\t\t\t}\n"
              "\t\t\t\t)\n"
              "\t\t\t}\n"
              "\t\t)\n"
              "\t}\n"
              "\tcounts: null\n"
              "\tlater: -1\n"
              "\tbig: 9000000000\n");
}

TEST(Json, FloatsWidenToDoubleWithAtMost15Digits) {
    // A whole number keeps ".0", so its text still reads as a floating-point value.
    EXPECT_EQ(tamsel::tars::JsonFloatText(2.0f), "2.0");
    EXPECT_EQ(tamsel::tars::JsonFloatText(1.5f), "1.5");
    // The float nearest to 0.1 is about 0.10000000149011612 as a double; rounded to 15 significant
    // digits it ends in 0116. The digits after the 1 are the float's own error, made visible by
    // widening.
    EXPECT_EQ(tamsel::tars::JsonFloatText(0.1f), "0.100000001490116");
    EXPECT_EQ(tamsel::tars::JsonFloatText(0.0f), "0.0");
    EXPECT_EQ(tamsel::tars::JsonFloatText(-3.0f), "-3.0");
    // Large and small magnitudes switch to an exponent with a sign and two digits, while 16777216
    // below stays in plain notation.
    EXPECT_EQ(tamsel::tars::JsonFloatText(1e20f), "1.00000002004088E+20");
    EXPECT_EQ(tamsel::tars::JsonFloatText(1e-5f), "9.99999974737875E-06");
    EXPECT_EQ(tamsel::tars::JsonFloatText(16777216.0f), "16777216.0");

    // A float read back from its text is the same float.
    for (float f : {0.1f, 1.0f / 3.0f, 3.4028235e38f, 1.17549435e-38f, -7.25f, 123456.789f}) {
        tamsel::SampleAll s;
        s.f32(f);
        tamsel::SampleAll back;
        tamsel::tars::FromJson(tamsel::tars::ToJson(s), back);
        EXPECT_EQ(back.f32(), f);
    }
}

TEST(Json, ShapeOfEveryType) {
    tamsel::SampleAll s;
    s.i32(-1);
    s.i64(9007199254740993LL);  // all 64 bits, beyond a double's integers
    s.flag(true);
    s.f32(0.1f);
    s.f64(0.1);
    s.text(std::nullopt);
    s.ints(std::make_shared<std::vector<int32_t>>());
    s.names(std::make_shared<std::map<int32_t, std::string>>(std::map<int32_t, std::string>{{-3, "q\"\n"}}));
    s.flags(std::make_shared<std::map<std::string, bool>>(std::map<std::string, bool>{{"k", true}}));
    // The double 0.1 prints as 0.1, while the float prints its widened digits. Map keys become
    // JSON strings even when they are integers, an empty list is [], and a list, map, record or
    // string that is none is null.
    EXPECT_EQ(tamsel::tars::ToJson(s),
              R"({"i32":-1,"i64":9007199254740993,"flag":true,"f32":0.100000001490116,"f64":0.1,"text":null,"inner":null,)"
              R"("ints":[],"longs":null,"texts":null,"inners":null,"names":{"-3":"q\"\n"},"byId":null,"flags":{"k":true},)"
              R"("nested":null,"counts":null,"later":-1,"big":9000000000})");
    tamsel::SampleAll back;
    tamsel::tars::FromJson(tamsel::tars::ToJson(s), back);
    // The none maps come back as none, since null and {} are different in JSON. The binary
    // encoding does not keep that difference.
    EXPECT_EQ(tamsel::tars::ToJson(back), tamsel::tars::ToJson(s));
    EXPECT_FALSE(back.text().has_value());
}

TEST(Json, UserBaseRoundTrip) {
    const std::string json =
        R"({"uid":9223372036854775807,"nickName":"N\u00e9","pellixId":"p","avatarUrl":"https://a/b.png","gender":-1,)"
        R"("accountType":1,"countryCode":"ID","lcid":1057,"pellixState":{"id":3,"name":"happy","rs":"r","idx":2},)"
        R"("roomStatus":{"roomId":77,"onSeatType":1,"onlive":false,"mute":true,"roomIdStr":"77","roomName":"R",)"
        R"("updateTime":1700000000000,"openType":1},"stateBit":3,"currentKAvatar":-9,"bodyImage":"b","widget":"w",)"
        R"("online":1,"relation":{"priName":"a","secName":"b","userCount":2,"relationLevel":2,)"
        R"("friend":{"uid":5,"nickName":"f","pellixId":"fp"},"relationState":1,"petPoint":10,"petLevel":3,)"
        R"("upgradePoint":4,"makeTime":-1},"privacySetting":16,"district":"d",)"
        R"("userTags":[{"tagId":1,"tagName":"t","tagType":4,"display":1,"idx":0,"parentId":0,"countryCodes":["CN"]}],)"
        R"("province":"p","accountState":3,"slot":4,"member":{"type":2,"expireAt":1,"getWay":3,"ttl":4,"svip":1,)"
        R"("coinExpireAt":5},"regTime":6,"heartWidget":"h"})";
    tamsel::UserBase u;
    tamsel::tars::FromJson(json, u);
    // The largest 64-bit value would not survive a trip through a double, so the reader has to
    // keep it as an integer.
    EXPECT_EQ(u.uid(), INT64_MAX);
    EXPECT_EQ(*u.nickName(), "N\xC3\xA9");
    ASSERT_TRUE(u.roomStatus());
    EXPECT_TRUE(u.roomStatus()->mute());
    EXPECT_EQ(u.relation()->friend_()->uid(), 5);
    const std::string text = tamsel::tars::ToJson(u);
    // Compares parsed values and not raw text, because the input writes one letter as an escape
    // and the writer may choose other spelling for the same string.
    EXPECT_EQ(nlohmann::json::parse(text), nlohmann::json::parse(json));
    // 25 members in tag order.
    const auto parsed = nlohmann::ordered_json::parse(text);
    // ordered_json keeps members in the order of the text, which makes the checks on the first and
    // last key meaningful; the plain json type sorts them by name.
    ASSERT_EQ(parsed.size(), 25u);
    EXPECT_EQ(parsed.begin().key(), "uid");
    EXPECT_EQ((--parsed.end()).key(), "heartWidget");

    // Through the bare encoding and back.
    tamsel::UserBase back;
    tamsel::tars::DecodeBare(tamsel::tars::EncodeBare(u), back);
    // Compares the JSON of both records, which covers the fields written there without naming each
    // one.
    EXPECT_EQ(tamsel::tars::ToJson(back), text);
}

TEST(Json, NewUserBaseHasNullsForNone) {
    tamsel::UserBase u;
    const auto j = nlohmann::json::parse(tamsel::tars::ToJson(u));
    for (const char* none : {"pellixState", "roomStatus", "relation", "userTags", "member"}) EXPECT_TRUE(j.at(none).is_null()) << none;
    // Strings start as empty and not as none, unlike records and lists, so a new record writes ""
    // here.
    EXPECT_EQ(j.at("nickName"), "");
}

TEST(Json, MissingMembersKeepStartsAndBadMembersFail) {
    tamsel::URoomStatus r;
    tamsel::tars::FromJson(R"({"roomId":4})", r);
    // The input does not mention onlive, so it keeps the true it started with.
    EXPECT_TRUE(r.onlive());
    EXPECT_EQ(r.roomId(), 4);
    // Numbers in quotes are refused and not converted.
    EXPECT_THROW(tamsel::tars::FromJson(R"({"roomId":"4"})", r), tamsel::tars::JsonError);
    // 4294967296 is 2 to the power 32. Cut down to 32 bits it would silently become 0, so the
    // reader has to check the range before it stores the value.
    EXPECT_THROW(tamsel::tars::FromJson(R"({"onSeatType":4294967296})", r), tamsel::tars::JsonError);
    EXPECT_THROW(tamsel::tars::FromJson(R"([1])", r), tamsel::tars::JsonError);
    // Text that is not complete JSON gives the same error type as a wrong member, so one handler
    // is enough for callers.
    EXPECT_THROW(tamsel::tars::FromJson(R"({"roomId":)", r), tamsel::tars::JsonError);
    tamsel::SampleAll s;
    // JSON keys are strings, so the keys of an integer map have to be parsed, and one that is no
    // number is an error.
    EXPECT_THROW(tamsel::tars::FromJson(R"({"names":{"x":"a"}})", s), tamsel::tars::JsonError);
}

// The error text of reading `json` into a new record of type T.
template <typename T>
std::string JsonErrorOf(const std::string& json) {
    T record;
    try {
        tamsel::tars::FromJson(json, record);
    } catch (const tamsel::tars::JsonError& e) {
        return e.what();
    }
    // Returned when nothing was thrown, so a read that wrongly succeeds shows as "ok" in the
    // failed comparison. Exceptions of other types are not caught.
    return "ok";
}

// A path starts with the record type and adds a dot and a name for each field, a bare number in
// brackets for a list index or an integer key, and a quoted text in brackets for a string key.
TEST(Json, ErrorsNameTheFullPath) {
    EXPECT_EQ(JsonErrorOf<tamsel::URoomStatus>(R"({"roomId":"4"})"), "URoomStatus.roomId: expected an integer");
    EXPECT_EQ(JsonErrorOf<tamsel::URoomStatus>("[1]"), "URoomStatus: expected an object");
    // The first element is valid, so the reader has to name index 1. An index that was not moved
    // on would point at the wrong element.
    EXPECT_EQ(JsonErrorOf<tamsel::SampleAll>(R"({"inners":[{"a":1},{"b":2}]})"),
              "SampleAll.inners[1].b: expected a string");
    EXPECT_EQ(JsonErrorOf<tamsel::SampleAll>(R"({"nested":{"5":{"7":{"a":true}}}})"),
              "SampleAll.nested[5][7].a: expected an integer");
    EXPECT_EQ(JsonErrorOf<tamsel::SampleAll>(R"({"flags":{"on":1}})"),
              R"(SampleAll.flags["on"]: expected true or false)");
    // A bad key is reported against the map itself, since there is no entry yet that a bracket
    // could name.
    EXPECT_EQ(JsonErrorOf<tamsel::SampleAll>(R"({"names":{"x":"a"}})"),
              "SampleAll.names: map key is not a decimal integer in range");
    // null is a valid list element and means a none record, so the error is at index 1 and not at
    // 0.
    EXPECT_EQ(JsonErrorOf<tamsel::SampleUser>(R"({"lists":{"-2":[null,7]}})"),
              "SampleUser.lists[-2][1]: expected an object");
    EXPECT_EQ(JsonErrorOf<tamsel::SampleUser>(R"({"maps":[{"k":"v"}]})"),
              R"(SampleUser.maps[0]["k"]: expected an integer)");
    EXPECT_EQ(JsonErrorOf<tamsel::SampleTree>(R"({"next":{"next":{"children":{}}}})"),
              "SampleTree.next.next.children: expected an array");
}

TEST(Json, MembersTheRecordDoesNotHaveAreIgnoredAndListed) {
    tamsel::SampleUser u;
    std::vector<std::string> unknown;
    tamsel::tars::FromJson(
        R"({"inner":{"a":1,"z":0},"color":"red","all":{"inners":[{},{"q":null}],"i32":3},"lists":{"4":[{"y":1}]}})", u,
        &unknown);
    // A record's own unknown members come first, then those of its nested values in field order,
    // not in the order of the text: lists is reported before all, although all comes earlier in
    // the input.
    EXPECT_EQ(unknown, (std::vector<std::string>{"SampleUser.color", "SampleUser.inner.z", "SampleUser.lists[4][0].y",
                                                 "SampleUser.all.inners[1].q"}));
    // Unknown members do not stop the read: known ones beside them are still stored.
    EXPECT_EQ(u.inner()->a(), 1);
    EXPECT_EQ(u.all()->i32(), 3);
    // Without a list to fill, they are simply ignored.
    EXPECT_NO_THROW(tamsel::tars::FromJson(R"({"color":"red"})", u));
}

TEST(Records, NoneVersusEmptyAndSharedReferences) {
    // A none map writes what an empty map writes, and reads back as an empty map.
    tamsel::SampleAll s;
    // The starting state, checked first so that the empty map read back below clearly comes from
    // the encoding and not from the record.
    EXPECT_EQ(s.names(), nullptr);
    tamsel::SampleAll back;
    tamsel::tars::DecodeBare(tamsel::tars::EncodeBare(s), back);
    ASSERT_NE(back.names(), nullptr);
    EXPECT_TRUE(back.names()->empty());
    EXPECT_EQ(back.ints(), nullptr);  // a none list reads back as none
    // An empty list is not none.
    s.ints(std::make_shared<std::vector<int32_t>>());
    // Decodes into a record that already holds values; the none list from the first decode has to
    // be replaced by an empty one.
    tamsel::tars::DecodeBare(tamsel::tars::EncodeBare(s), back);
    ASSERT_NE(back.ints(), nullptr);
    EXPECT_TRUE(back.ints()->empty());

    // Records are reference objects: several owners may share one value.
    auto state = std::make_shared<tamsel::PellixState>();
    tamsel::UserBase a, b;
    a.pellixState(state);
    b.pellixState(state);
    // Changes the shared object after both records took it. Each record holds a pointer and not a
    // copy, so both would see the 7.
    state->id(7);
    EXPECT_EQ(a.pellixState()->id(), 7);
    EXPECT_EQ(b.pellixState().get(), a.pellixState().get());

    // Reading builds new values and never fills the ones that exist.
    tamsel::tars::DecodeBare(testutil::Unhex("8A 00 09 0B"), a);
    EXPECT_EQ(a.pellixState()->id(), 9);
    // The decode gave a its own new object with id 9. Had it written into the existing one, state,
    // and with it b, would have changed too.
    EXPECT_EQ(state->id(), 7);
    EXPECT_NE(a.pellixState().get(), state.get());
}

// The trailing underscore belongs to the C++ accessors, which may not be named after a keyword,
// the class itself or an existing method. JSON and display use the name without it, so renaming an
// accessor must not alter the label.
TEST(Records, KeywordFieldNamesKeepTheirLabels) {
    tamsel::SampleKeywords k;
    k.friend_(1);
    k.class_("c");
    k.SampleKeywords_(2);
    k.WriteTo_(true);
    k.int_(3);
    EXPECT_EQ(tamsel::tars::ToJson(k), R"({"friend":1,"class":"c","SampleKeywords":2,"WriteTo":true,"int":3})");
    EXPECT_EQ(DisplayText(k), "\tfriend: 1\n\tclass: c\n\tSampleKeywords: 2\n\tWriteTo: T\n\tint: 3\n");
    tamsel::SampleEmpty e;
    // A record without fields has nothing to write: no bytes, no display lines, and just the
    // braces in JSON.
    EXPECT_EQ(tamsel::tars::EncodeBare(e).size(), 0u);
    EXPECT_EQ(tamsel::tars::ToJson(e), "{}");
    EXPECT_EQ(DisplayText(e), "");
}

}  // namespace

namespace {

TEST(Records, RecordsOfAnotherFileAndNestedContainers) {
    tamsel::SampleUser u;
    auto inner = std::make_shared<tamsel::SampleInner>();
    inner->a(4);
    auto lists = std::make_shared<std::map<int64_t, std::shared_ptr<std::vector<std::shared_ptr<tamsel::SampleInner>>>>>();
    (*lists)[-2] = std::make_shared<std::vector<std::shared_ptr<tamsel::SampleInner>>>(1, inner);
    u.lists(lists);
    auto maps = std::make_shared<std::vector<std::shared_ptr<std::map<std::string, int32_t>>>>();
    maps->push_back(std::make_shared<std::map<std::string, int32_t>>(std::map<std::string, int32_t>{{"x", 1}}));
    u.maps(maps);
    const std::string json = tamsel::tars::ToJson(u);
    EXPECT_EQ(json, R"({"inner":null,"lists":{"-2":[{"a":4,"b":""}]},"maps":[{"x":1}],"all":null})");
    tamsel::SampleUser back;
    tamsel::tars::DecodeBare(tamsel::tars::EncodeBare(u), back);
    // The JSON text serves as the measure for both round trips, through bytes here and through
    // JSON below. The two none records have to come back as null and not as new empty records.
    EXPECT_EQ(tamsel::tars::ToJson(back), json);
    tamsel::SampleUser fromJson;
    tamsel::tars::FromJson(json, fromJson);
    EXPECT_EQ(tamsel::tars::ToJson(fromJson), json);
}

}  // namespace

namespace {

// Builds that many records nested through next, the innermost holding null. Chain(1) gives
// {"value":1,"children":null,"next":null}, and Chain(0) is plain null. The members are in the
// order the writer uses, so the result can be compared directly with ToJson.
std::string Chain(int levels) {
    std::string json;
    for (int i = 0; i < levels; ++i) json += R"({"value":1,"children":null,"next":)";
    json += "null";
    for (int i = 0; i < levels; ++i) json += "}";
    return json;
}

TEST(Records, SelfNestingRecordsAreDepthLimitedInEveryForm) {
    tamsel::SampleTree tree;
    EXPECT_NO_THROW(tamsel::tars::FromJson(Chain(64), tree));
    EXPECT_THROW(tamsel::tars::FromJson(Chain(65), tree), tamsel::tars::JsonError);
    // Far beyond the limit, the input still has to end in the same error and not use up the stack.
    EXPECT_THROW(tamsel::tars::FromJson(Chain(100000), tree), tamsel::tars::JsonError);
    tamsel::tars::FromJson(Chain(10), tree);
    // The two reads before this one failed part of the way down. If an exception left the depth
    // counter raised, even ten levels could be refused now.
    EXPECT_EQ(tamsel::tars::ToJson(tree), Chain(10));  // the depth count is back to zero

    // The binary forms: 63 records inside the wrapped one read, 64 do not.
    std::vector<uint8_t> bytes = {0x0A};
    for (int i = 0; i < 63; ++i) bytes.push_back(0x2A);
    for (int i = 0; i < 64; ++i) bytes.push_back(0x0B);
    tamsel::SampleTree back;
    EXPECT_NO_THROW(tamsel::tars::DecodeWrapped(bytes, back));
    // Adds one more level behind the wrapping head, and the matching end byte follows. With opens
    // and ends still balanced at 65, the error can come from the depth alone and not from input
    // that is cut short.
    bytes.insert(bytes.begin() + 1, 0x2A);
    bytes.push_back(0x0B);
    EXPECT_THROW(tamsel::tars::DecodeWrapped(bytes, back), tamsel::tars::DecodeError);
}

}  // namespace
