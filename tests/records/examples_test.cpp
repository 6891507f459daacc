// Every hex example of the records of these domains, and the wire cases their edge cases
// name, as one table: the record filled from JSON writes the bytes, and the bytes read back
// into a record that writes them again.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/tars/TarsStruct.h"
#include "tests/protocol/test_util.h"

namespace {

struct Example {
    const char* what;
    const char* record;
    const char* json;  // fields not named keep their starting values
    const char* hex;   // the bare encoding
};

// The bare encoding of a new UserId and of a new PlenthId, nested in the cases below.
#define USER_ID "0C 16 00 26 00 36 00 4C 50 01 66 00 7C"
#define PLENTH_ID "0C 1C 26 00 36 00 4C 56 00 6C 76 00 8C 90 01 A6 00 BC"

const Example kExamples[] = {
    {"a new CreateLiveRoomReq: language 1, micFree true", "CreateLiveRoomReq", "{}",
     "16 00 26 00 3C 46 00 5C 60 01 70 01 8C 96 00"},
    {"a new SetMuteReq asks to mute", "SetMuteReq", "{}", "1C 20 01"},
    {"a new BulletFormat: fontColor -1 in one byte", "BulletFormat", "{}", "00 FF 1C"},
    {"a new MessageFormat", "MessageFormat", "{}", "00 FF"},
    {"omMicHour 0 is a full float", "ListRankItem4HostCollectActivity", "{}", "14 00 00 00 00 2C"},
    {"omMicHour 1.5", "ListRankItem4HostCollectActivity", R"({"omMicHour":1.5})", "14 3F C0 00 00 2C"},
    {"a new UserTaskList: no list, hasMore true", "UserTaskList", "{}", "10 01"},
    {"a new Topic", "Topic", "{}", "0C 16 00 2C 3C 4C 50 01 6C 76 00 86 00 9C"},
    {"a new TopicList", "TopicList", "{}", "10 01"},
    {"a new SubscribeReq: tId none writes nothing", "SubscribeReq", "{}", "1C 20 01 3C"},
    {"a new HasFollowRsp: the none map writes an empty map", "HasFollowRsp", "{}", "08 0C"},
    {"a TopicCategory with id 5 and title ab", "TopicCategory", R"({"id":5,"title":"ab"})", "00 05 16 02 61 62"},
    {"a new Comment", "Comment", "{}", "0C 16 00 46 00 5C 6C 8C 9C AC BC C0 01 EC"},
    {"a new SubComment: liked at tag 10", "SubComment", "{}", "0C 16 00 46 00 5C 6C 7C 8C 9C A0 01"},
    {"a new InteractiveData", "InteractiveData", "{}", "0C 1C 2C 30 01 4C 6C"},
    {"a new LikeReq", "LikeReq", "{}", "1C 2C 3C 40 01 5C"},
    {"a new Article: two-byte heads from tag 15", "Article", "{}",
     "0C 16 00 3C 46 00 56 00 76 00 8C 9C A6 00 BC CC EC FC 0F F6 11 00 FC 14 FC 15 FC 19 FC 1A FC 1C"},
    {"a new ArticleList", "ArticleList", "{}", "10 01"},
    {"a new EvtArticleIData: hasHit true", "EvtArticleIData", "{}", "0C 10 01"},
    {"GetArticleListReq sortType HOTEST is 11 at tag 3", "GetArticleListReq", R"({"sortType":11})", "1C 2C 30 0B"},
    {"TSubReq with vTopicIds none writes only tId", "TSubReq", R"({"tId":{}})", "0A " PLENTH_ID " 0B"},
    {"TSubReq with an empty vTopicIds writes a zero count", "TSubReq", R"({"vTopicIds":[]})", "19 0C"},
    {"TSendDanmakuReq with extraData none writes an empty map at tag 3", "TSendDanmakuReq", "{}", "1C 38 0C"},
    {"AddBanListReq: tId nested at tag 0, tid 42 at tag 1", "AddBanListReq", R"({"tId":{},"tid":42})",
     "0A " USER_ID " 0B 10 2A 2C"},
    {"RoomSeatMap: an empty inner map under its seat-type key", "RoomSeatMap", R"({"typeIdxSeatMap":{"1":{}}})",
     "08 00 01 00 01 18 0C"},
    {"RoomSeatMap: a map in a map", "RoomSeatMap", R"({"typeIdxSeatMap":{"2":{"3":{"idx":9}}}})",
     "08 00 01 00 02 18 00 01 00 03 1A 10 09 2C 3C 0B"},
    {"a new OrderGoodsItem has quantity 1", "OrderGoodsItem", "{}", "0C 10 01"},
    {"a new ListPellixResourcesReq has size 20", "ListPellixResourcesReq", "{}", "1C 2C 30 14 4C"},
};

TEST(HexExamples, WriteAndReadBack) {
    for (const Example& e : kExamples) {
        SCOPED_TRACE(e.what);
        const auto record = testutil::FromJson(e.record, e.json);
        const auto bytes = tamsel::tars::EncodeBare(*record);
        EXPECT_EQ(testutil::Hex(bytes), testutil::Hex(testutil::Unhex(e.hex)));
        const auto back = testutil::New(e.record);
        tamsel::tars::DecodeBare(testutil::Unhex(e.hex), *back);
        // Read back, it writes the same bytes (a none map comes back as an empty one).
        EXPECT_EQ(testutil::Hex(tamsel::tars::EncodeBare(*back)), testutil::Hex(bytes));
    }
}

}  // namespace
