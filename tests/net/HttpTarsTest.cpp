// HttpTars on its own: function names, the response-type check, the record it stands for,
// and reading replies whose response type cannot hold a record.
#include <gtest/gtest.h>

#include "core/log/UnityLogHelper.h"
#include "net/HttpEmptyTars.h"
#include "net/HttpTars.h"
#include "net/HttpTarsDefine.h"
#include "platform/tars/Json.h"
#include "platform/tars/Tup.h"
#include "protocol/rooms/LiveRooms.h"
#include "tests/events/ConsoleCapture.h"

namespace Tamsel {
namespace {

using Common::UnityLogHelper;

// Exercises a call object built from a function id, a request record, an optional response class
// and a flag. The fixture routes the process-wide native log callback into a list of "level tag
// text" strings, so a test can compare whole lines and also prove that nothing was logged.
// Constructing a call may itself log, so tests that build several calls clear the list at the
// point from which they want to count.
class HttpTarsTest : public ::testing::Test {
protected:
    HttpTarsTest() {
        UnityLogHelper::nativeLogCallback = [this](int level, const std::string& tag, const std::string& text) {
            lines.push_back(std::to_string(level) + " " + tag + " " + text);
        };
    }
    // The callback captures this fixture. Resetting it in the destructor body drops it while the
    // list it writes to still exists, since members are destroyed only afterwards.
    ~HttpTarsTest() override { UnityLogHelper::ResetForTesting(); }

    Testing::ConsoleCapture console;
    std::vector<std::string> lines;
};

TEST_F(HttpTarsTest, TheFunctionNameIsTheMemberNameOrTheDigits) {
    // The cases sit on both sides of the named range: 99901000 and 99901054 give names, while
    // their neighbours 99900999 and 99901055 come back as digits.
    const std::pair<int, const char*> cases[] = {
        {99901000, "getRoomById"},
        {99901005, "getLastestConfig"},
        {99901023, "listImSessionGroupByRoom"},
        {99901054, "getSubmitMaterialWorkRetain"},
        {123, "123"},
        {99901055, "99901055"},
        {99900999, "99900999"},
    };
    for (const auto& [id, name] : cases) {
        EXPECT_EQ(HttpTars(id, std::make_shared<tamsel::GetRoomById>(), "").funcName, name);
    }
    for (int id = HttpTarsDefine::kBase; id < HttpTarsDefine::kBase + HttpTarsDefine::kCount; ++id) {
        // ASSERT ends the test at an id without a name, before that missing name is passed to
        // Parse.
        ASSERT_TRUE(HttpTarsDefine::Name(id));
        EXPECT_EQ(HttpTarsDefine::Parse(HttpTarsDefine::Name(id)), id);
    }
    // The table knows this function as getLastestConfig, and the lookup accepts no other spelling.
    EXPECT_FALSE(HttpTarsDefine::Parse("getLatestConfig"));
}

TEST_F(HttpTarsTest, AResponseTypeThatIsNotARecordClassIsLoggedAndTheCallStands) {
    const std::pair<const char*, RecordClass> cases[] = {
        {"none", RecordClass()},
        {"not a record", RecordClass::Of<std::string>()},
        {"no such record", RecordClass::Named("NoSuchRecord")},
    };
    for (const auto& [what, type] : cases) {
        SCOPED_TRACE(what);
        lines.clear();
        HttpTars call(HttpTarsDefine::getRoomById, std::make_shared<tamsel::GetRoomById>(), type, "f");
        EXPECT_EQ(lines, (std::vector<std::string>{"5 HttpTars 响应的返回值类型必须是TarsStruct的子类！！！！"}));
        EXPECT_EQ(call.funcName, "getRoomById");
        EXPECT_EQ(call.flag, "f");
    }
    lines.clear();
    HttpTars fine(HttpTarsDefine::getRoomById, nullptr, RecordClass::Named("LiveRoom"), "");
    // With no response class given, the call takes HttpEmptyTars, which passes the type check, so
    // no line appears.
    HttpTars empty(HttpTarsDefine::offSeat, nullptr, "");
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(empty.rspType.Is<HttpEmptyTars>());
    EXPECT_TRUE(RecordClass::Named("HttpEmptyTars") == RecordClass::Of<HttpEmptyTars>());
    EXPECT_TRUE(RecordClass::Named("LiveRoom") == RecordClass::Of<tamsel::LiveRoom>());
}

TEST_F(HttpTarsTest, ANewCallHoldsNothing) {
    // Default construction skips the type check: the response class is none here too, yet nothing
    // is logged.
    HttpTars call;
    EXPECT_EQ(call.funcId, 0);
    EXPECT_EQ(call.funcName, "");
    EXPECT_FALSE(call.reqTars);
    EXPECT_TRUE(call.rspType.IsNone());
    EXPECT_FALSE(call.rspTars);
    EXPECT_EQ(call.errorCode(), 0);
    EXPECT_TRUE(lines.empty());
}

TEST_F(HttpTarsTest, ItWritesAndReadsTheFieldsOfItsRequestRecord) {
    auto req = std::make_shared<tamsel::GetRoomById>();
    // The id is above 4294967295, so a field cut to 32 bits would fail the comparison below.
    req->roomId(5000000001);
    HttpTars call(HttpTarsDefine::getRoomById, req, "");
    EXPECT_EQ(tamsel::tars::EncodeBare(call), tamsel::tars::EncodeBare(*req));
    EXPECT_EQ(tamsel::tars::ToJson(call), tamsel::tars::ToJson(*req));

    HttpTars into(HttpTarsDefine::getRoomById, std::make_shared<tamsel::GetRoomById>(), "");
    // Decoding into the call fills the request record it already holds, so that record must exist
    // beforehand.
    tamsel::tars::DecodeBare(tamsel::tars::EncodeBare(*req), into);
    EXPECT_EQ(std::static_pointer_cast<tamsel::GetRoomById>(into.reqTars)->roomId(), 5000000001);
}

TEST_F(HttpTarsTest, AReplyRecordCannotBeReadIntoAClassThatIsNoRecord) {
    tamsel::tars::TupPacket reply;
    reply.PutInt32("", 0);
    reply.PutStruct("tRsp", tamsel::LiveRoom());
    const auto bytes = reply.Encode();
    for (const RecordClass& type : {RecordClass(), RecordClass::Of<std::string>()}) {
        HttpTars call(HttpTarsDefine::getRoomById, nullptr, type, "");
        // The constructor has already logged its complaint about the type; clearing here leaves
        // just the two lines from ReadHttpRsp.
        lines.clear();
        EXPECT_FALSE(call.ReadHttpRsp(bytes));
        EXPECT_EQ(call.errorCode(), 1);
        ASSERT_EQ(lines.size(), 2u);
        // rfind from position 0 matches only at the start, so the exception's own wording stays
        // free.
        EXPECT_EQ(lines[1].rfind("5 HttpTars Tars Exception: ", 0), 0u) << lines[1];
    }
}

TEST(HttpEmptyTars, OneSharedInstanceThatWritesNothing) {
    // Compares the two returned pointers, so equal contents in separate objects would not pass.
    EXPECT_EQ(HttpEmptyTars::Instance(), HttpEmptyTars::Instance());
    EXPECT_TRUE(tamsel::tars::EncodeBare(*HttpEmptyTars::Instance()).empty());
    EXPECT_EQ(tamsel::tars::DisplayText(*HttpEmptyTars::Instance()), "");
}

}  // namespace
}  // namespace Tamsel
