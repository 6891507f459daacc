// The native facade as the host app sees it: each operation's host calls with their exact JSON,
// the readers of scene configurations with their error lines, the tracking event before the
// room page, the network check with the offline switch, and the user's identity, whose sign
// is never logged.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bridge/NetDataUtil.h"
#include "bridge/UserNetData.h"
#include "core/time/TimeTools.h"
#include "platform/host/Base64.h"
#include "protocol/commerce/Goods.h"
#include "tests/bridge/NetMgrFixture.h"

namespace Tamsel {
namespace {

using Java::JavaValue;
using Testing::Escaped;
using Testing::LogCall;
using Testing::StringCall;

// Drives the static facade against a scripted host and compares the recorded host calls, as text,
// with the expected ones. The fixture scripts the host's answers first, because the network
// manager reads its configuration while it is being made. CallsOf then makes the manager, clears
// the record and runs one operation, so that only this operation's calls remain. Readers of
// configurations and identity are checked both by their result and by the calls they cause.
std::shared_ptr<tamsel::UserBase> User() {
    auto user = std::make_shared<tamsel::UserBase>();
    user->uid(10002);
    user->nickName("Mira");
    return user;
}

// Gives each test a host that knows both web addresses and the user id 10001. A test that needs
// other configurations calls AnswerSceneConfigs again before the operation that reads them.
class NetDataUtilTest : public Testing::NetMgrFixture {
protected:
    NetDataUtilTest() {
        AnswerSceneConfigs({{"kSceneConfigsKey_HttpUrl", "https://gateway.example/tup"},
                            {"kSceneConfigsKey_WebUrl", "https://web.example"}});
        tamsel::UserId id;
        id.uid(10001);
        // The host hands records over as Base64 text of their bare encoding, so a scripted answer
        // must be built the same way for the reader to decode it.
        host.Answer("getUserId", JavaValue::String(Base64::Encode(tamsel::tars::EncodeBare(id))));
    }
    ~NetDataUtilTest() override {
        // The clock and the offline switch are static and outlive the fixture, so they are put
        // back here. Otherwise a fixed time or a forced network state would carry over into the
        // next test.
        Common::TimeTools::SetClock(nullptr);
        NetDataUtil::AppSettingsOfflineDebug = nullptr;
    }

    // The host calls one operation makes, the network manager made beforehand; without the
    // host call channel's own dump of the scene configurations it reads.
    std::vector<std::string> CallsOf(const std::function<void()>& operation) {
        // Makes the manager before the record is cleared. On a first use its construction calls,
        // such as regCastProto, would otherwise be counted as the operation's own.
        NetDataUtil::channel();
        host.channel()->ClearCalls();
        operation();
        std::vector<std::string> calls;
        for (const auto& call : HostCalls()) {
            // The raw string ends at the first closing bracket followed by a quote, so the prefix
            // stops right after the opening bracket and its space. It therefore matches a dump
            // with any entries. Other log lines stay in the result, and an unexpected one fails
            // the comparison.
            if (!call.starts_with(R"(onUnityLog(int 2, String "Unity", String "getSceneConfigs ( )"))
                calls.push_back(call);
        }
        return calls;
    }
};

// Asking for the channel is enough to create the manager, and both ways of reaching the channel
// must give the same object. The first host call is the packet registration, made during
// construction.
TEST_F(NetDataUtilTest, TheFirstUseMakesTheNetworkManager) {
    EXPECT_FALSE(NetMgr::Exist());
    EXPECT_EQ(&NetDataUtil::channel(), &NetMgr::Instance().GetNativeCaller());
    EXPECT_EQ(HostMethods().front(), "regCastProto");
}

// Each row pairs one operation with the complete, ordered list of its host calls, so an extra call
// fails the test as surely as a missing one. A record passed to a page travels as JSON text inside
// a JSON string, hence Escaped around the expected record.
TEST_F(NetDataUtilTest, EveryOperationMakesItsHostCalls) {
    const std::string user = tamsel::tars::ToJson(*User());
    auto sku = std::make_shared<tamsel::GoodsSku>();
    sku->id(55);
    const std::string skuJson = tamsel::tars::ToJson(*sku);
    struct Row {
        const char* operation;
        std::function<void()> run;
        std::vector<std::string> calls;
    };
    // Numbers in the expected texts are the values the host receives: Top arrives as 2 and Center
    // as 1. A toast without a message and one with an empty message reach the host alike, with an
    // empty string. A null user in OpenCommonPage is sent as the text null, while the key stays in
    // place.
    const std::vector<Row> rows = {
        {"ShowNativeFriendWindow(true)",
         [] { NetDataUtil::ShowNativeFriendWindow(true); },
         {"onUnityOpenAction(int 2)"}},
        {"ShowNativeFriendWindow(false)",
         [] { NetDataUtil::ShowNativeFriendWindow(false); },
         {"onUnityOpenAction(int 3)"}},
        {"FinishCurPage", [] { NetDataUtil::FinishCurPage(); }, {"onUnityOpenAction(int 6)"}},
        {"UnityLoadEnd", [] { NetDataUtil::UnityLoadEnd(); }, {"onUnityOpenAction(int 7)"}},
        {"UserInfoChange", [] { NetDataUtil::UserInfoChange(); }, {"onUnityOpenAction(int 13)"}},
        {"UserBalanceChange", [] { NetDataUtil::UserBalanceChange(); }, {"onUnityOpenAction(int 14)"}},
        {"IssueState", [] { NetDataUtil::IssueState(); }, {"onUnityOpenAction(int 10)"}},
        {"ShowIMNativeUI(true)", [] { NetDataUtil::ShowIMNativeUI(true); }, {"onUnityOpenAction(int 11)"}},
        {"ShowIMNativeUI(false)", [] { NetDataUtil::ShowIMNativeUI(false); }, {"onUnityOpenAction(int 12)"}},
        {"OpenFriendTalk",
         [] { NetDataUtil::OpenFriendTalk(User()); },
         {LogCall(3, "UnityInfo", user),
          StringCall("openCommonPage",
                     R"({"kOpenPageConfigsKey_Type":"3","kOpenPageConfigsKey_Userbase":")" + Escaped(user) + "\"}")}},
        {"OpenFriendUserCenter",
         [] { NetDataUtil::OpenFriendUserCenter(10002); },
         {R"(openCommonPage(String "{\"kOpenPageConfigsKey_Type\":\"2\",\"kOpenPageConfigsKey_Uid\":\"10002\"}"))"}},
        {"OpenCommonPage",
         [] { NetDataUtil::OpenCommonPage(TamselCallInfo::PageType::PageTypeUgc, nullptr); },
         {R"(openCommonPage(String "{\"kOpenPageConfigsKey_Type\":\"9\",\"kOpenPageConfigsKey_Userbase\":\"null\"}"))"}},
        {"OpenRechargePage",
         [] { NetDataUtil::OpenRechargePage(); },
         {R"(openCommonPage(String "{\"kOpenPageConfigsKey_Type\":\"8\"}"))"}},
        {"OpenGivePage",
         [sku] { NetDataUtil::OpenGivePage(sku); },
         {StringCall("openCommonPage",
                     R"({"kOpenPageConfigsKey_Type":"6","kOpenPageConfigsKey_Data":")" + Escaped(skuJson) + "\"}")}},
        {"OpenApplyRelationPage",
         [] { NetDataUtil::OpenApplyRelationPage(-4); },
         {R"(openCommonPage(String "{\"kOpenPageConfigsKey_Type\":\"4\",\"kOpenPageConfigsKey_Uid\":\"-4\"}"))"}},
        {"OpenWebPage",
         [] { NetDataUtil::OpenWebPage("/p?q=1"); },
         {R"(getSceneConfigs(String ""))",
          R"(openCommonPage(String "{\"kOpenPageConfigsKey_Type\":\"5\",\"kOpenPageConfigsKey_Url\":\"https://web.example/p?q=1\"}"))"}},
        {"OpenChickInfoPage",
         [] { NetDataUtil::OpenChickInfoPage(10002); },
         {R"(getSceneConfigs(String ""))",
          R"(openCommonPage(String "{\"kOpenPageConfigsKey_Type\":\"5\",\"kOpenPageConfigsKey_Url\":\"https://web.example/activity/#/upgradeSystem?uid=10002\"}"))"}},
        {"ReportEventTracking",
         [] {
             // The keys are given as b, then a, and must come out in that order, so the map may
             // not sort them.
             NetDataUtil::ReportEventTracking("share", StringMap{{"b", "2"}, {"a", "1"}});
         },
         {R"(OnEvent(String "share", String "{\"b\":\"2\",\"a\":\"1\"}"))"}},
        {"ReportEventTracking without parameters",
         [] { NetDataUtil::ReportEventTracking("share", std::nullopt); },
         {R"(OnEvent(String "share", String ""))"}},
        {"ShowToast with a message",
         [] { NetDataUtil::ShowToast("a", TamselCallInfo::Gravity::Top, "b"); },
         {R"(showToast(String "a", String "b", int 2))"}},
        {"ShowToast with an empty message",
         [] { NetDataUtil::ShowToast("a", TamselCallInfo::Gravity::Top, ""); },
         {R"(showToast(String "a", String "", int 2))"}},
        {"ShowToast without a message",
         [] { NetDataUtil::ShowToast("a", TamselCallInfo::Gravity::Center); },
         {R"(showToast(String "a", String "", int 1))"}},
        {"ShowCommonAlertInfo",
         [] { NetDataUtil::ShowCommonAlertInfo("T", "C", "Yes", "No", 2); },
         {R"(showCommonAlert(String "{\"title\":\"T\",\"content\":\"C\",\"cancel\":\"No\",\"confirm\":\"Yes\",\"type\":2}"))"}},
        {"SendFrameToNative",
         [] {
             // The zero byte in the middle shows that the length comes from the array and not from
             // a terminator. The bytes ff 00 41 split into the six-bit values 63, 48, 1 and 1,
             // which Base64 writes as /wBB.
             const uint8_t frame[] = {0xff, 0x00, 0x41};
             NetDataUtil::SendFrameToNative(frame);
         },
         {R"(onCaptureFrameCallback(String "/wBB"))"}},
        {"GetAudioPermisson", [] { NetDataUtil::GetAudioPermisson(); }, {"getAudioPermission()"}},
        {"GetAudioOutputVol", [] { NetDataUtil::GetAudioOutputVol(); }, {"getAudioOutputVol()"}},
        {"GenerateQRCode",
         [] { NetDataUtil::GenerateQRCode("https://q", 64, 32); },
         {R"(generateQRCode(String "https://q", int 64, int 32))"}},
        {"ShowInviteFriend", [] { NetDataUtil::ShowInviteFriend(true); }, {"showInviteFriend(boolean true)"}},
        {"ShowRecommendUsers", [] { NetDataUtil::ShowRecommendUsers(false); }, {"showRecommendUsers(boolean false)"}},
    };
    for (const auto& row : rows) {
        // Names the row in a failure message, since all rows share the one comparison below.
        SCOPED_TRACE(row.operation);
        EXPECT_EQ(CallsOf(row.run), row.calls);
    }
}

TEST_F(NetDataUtilTest, TheRoomPageFollowsItsTrackingEvent) {
    // 2024-03-05 21:07:09 local time, the clock eight hours ahead of UTC.
    Common::TimeTools::SetClock(
        std::make_shared<Common::ManualClock>(Common::DateTime(2024, 3, 5, 13, 7, 9, Common::DateTimeKind::Utc), 480));
    // The list fixes the order: the user id is asked first because the event carries it, then the
    // event goes out, then the page opens. The event's time is local, 13:07 plus 480 minutes being
    // 21:07, with the month before the day.
    EXPECT_EQ(
        CallsOf([] { NetDataUtil::OpenAudioRoome(3001, 77); }),
        (std::vector<std::string>{
            "getUserId()",
            R"(OnEvent(String "user_click_chatroom_friend", String "{\"userid\":\"10001\",\"time\":\"03/05/2024 21:07:09\"}"))",
            R"(openCommonPage(String "{\"kOpenPageConfigsKey_Type\":\"3\",\"kOpenPageConfigsKey_RoomId\":\"3001\",\"kOpenPageConfigsKey_IMMsgId\":\"77\"}"))"}));
}

TEST_F(NetDataUtilTest, WithoutAWebAddressTheWebPagesOpenNothingAndLogNothing) {
    // Replaces the fixture's answer before the manager exists, leaving out the web address but
    // keeping the gateway address, so that construction logs no error of its own.
    AnswerSceneConfigs({{"kSceneConfigsKey_HttpUrl", "https://gateway.example/tup"}});
    // Each operation asks the host once and stops there. An openCommonPage call or an error line
    // would show up as an extra entry.
    EXPECT_EQ(CallsOf([] {
                  NetDataUtil::OpenWebPage("/p");
                  NetDataUtil::OpenChickInfoPage(1);
              }),
              (std::vector<std::string>{R"(getSceneConfigs(String ""))", R"(getSceneConfigs(String ""))"}));
}

TEST_F(NetDataUtilTest, TheReadersOfSceneConfigurationsLogTheirErrorAndAnswerZeroOrEmpty) {
    struct Case {
        const char* value;  // none: the key is missing
        int64_t uid;
    };
    // Surrounding spaces and a single sign are accepted, but the whole text must be a number, so
    // 12x gives 0 and not 12. The last value is one more than a signed 64-bit integer can hold and
    // also gives 0.
    const Case cases[] = {{"12", 12}, {" -7 ", -7}, {"+3", 3},    {"12x", 0},
                          {"", 0},    {"+-3", 0},   {nullptr, 0}, {"9223372036854775808", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "missing");
        StringMap configs;
        // A null value leaves both keys out, which is a different case from the empty string,
        // where the keys exist but hold no number. Both must end in 0 and an error line.
        if (c.value) {
            configs["kSceneConfigsKey_friendTalk_uid"] = c.value;
            configs["kSceneConfigsKey_uid"] = c.value;
        }
        AnswerSceneConfigs(configs);
        // The manager lives on through the loop while the scripted answer changes, so the results
        // also show that the readers ask the host anew and keep no earlier configuration.
        const auto calls = CallsOf([&] {
            EXPECT_EQ(NetDataUtil::GetTalkFriendUid("talk"), c.uid);
            EXPECT_EQ(NetDataUtil::GetRelationUid(), c.uid);
        });
        const auto reader = [&](const std::string& scene, const std::string& error) {
            std::vector<std::string> out = {StringCall("getSceneConfigs", scene)};
            // In this table 0 stands for a failed read, so the error line is expected exactly
            // then. A row with a valid zero would need a separate mark.
            if (c.uid == 0) out.push_back(LogCall(5, "UnityInfo", error));
            return out;
        };
        auto expected = reader("talk", "Get friend talk uid error.");
        const auto relation = reader("friend", "Get relation uid error.");
        expected.insert(expected.end(), relation.begin(), relation.end());
        EXPECT_EQ(calls, expected);
    }

    AnswerSceneConfigs({{"kSceneConfigsKey_WebUrl", "https://card.example"}});
    EXPECT_EQ(NetDataUtil::GetUserCardWebUrl(), "https://card.example");
    // These reads run outside CallsOf, so earlier calls are still on record, and only the last one
    // of each kind is compared.
    EXPECT_EQ(HostCalls("getSceneConfigs").back(), R"(getSceneConfigs(String "usercard"))");
    AnswerSceneConfigs({});
    EXPECT_EQ(NetDataUtil::GetUserCardWebUrl(), "");
    EXPECT_EQ(
        HostCalls("onUnityLog").back(),
        R"(onUnityLog(int 5, String "UnityInfo", String "ERROR::NetDataUtil::GetUserCardWebUrl cant find url."))");
}

TEST_F(NetDataUtilTest, TheNetworkCheckTakesTheOfflineSwitchThenTheHostsReachability) {
    // Only 1 and 2 count as reachable. The values on both sides, -1, 0 and 3, make sure that the
    // check is neither a test for non-zero nor for greater than zero.
    const std::pair<int, bool> statuses[] = {{-1, false}, {0, false}, {1, true}, {2, true}, {3, false}};
    for (const auto& [status, reachable] : statuses) {
        SCOPED_TRACE(status);
        host.Answer("isNetworkReachabilityStatus", JavaValue::Int(status));
        NetDataUtil::AppSettingsOfflineDebug = nullptr;
        EXPECT_EQ(NetDataUtil::CheckNetStatus(), reachable);
        // A switch that answers false must behave like an unset one and leave the decision to the
        // host.
        NetDataUtil::AppSettingsOfflineDebug = [] { return false; };
        EXPECT_EQ(NetDataUtil::CheckNetStatus(), reachable);
        NetDataUtil::AppSettingsOfflineDebug = [] { return true; };
        // With the switch on, the answer is true whatever the status, even for -1, and the empty
        // list shows that the host is not asked at all.
        EXPECT_EQ(CallsOf([] { EXPECT_TRUE(NetDataUtil::CheckNetStatus()); }), std::vector<std::string>{});
    }
}

TEST_F(NetDataUtilTest, TheUsersIdentityIsAskedEachTimeAndTheSignIsNeverLogged) {
    tamsel::PlenthId sender;
    sender.lUserid(10001);
    host.Answer("getPlenthId", JavaValue::String(Base64::Encode(tamsel::tars::EncodeBare(sender))));
    host.Answer("getSign", JavaValue::String("secret-sign"));
    const auto calls = CallsOf([&] {
        EXPECT_EQ(UserNetData::uid(), 10001);
        EXPECT_EQ(UserNetData::userId()->uid(), 10001);
        EXPECT_EQ(UserNetData::plenthId()->lUserid(), 10001);
        EXPECT_EQ(UserNetData::GetSign(), "secret-sign");
    });
    // getUserId appears twice because uid and userId each ask the host, with nothing kept between
    // them. The list holds no log call either.
    EXPECT_EQ(calls, (std::vector<std::string>{"getUserId()", "getUserId()", "getPlenthId()", "getSign()"}));
    // The sign is searched for in both places a log line can end up, the console and the host's
    // log, because a line may reach one without the other.
    for (const auto& [type, line] : console.lines) EXPECT_EQ(line.find("secret-sign"), std::string::npos) << line;
    for (const auto& line : HostCalls("onUnityLog")) EXPECT_EQ(line.find("secret-sign"), std::string::npos) << line;

    EXPECT_EQ(UserNetData::stateAnimDict.size(), 12u);
    EXPECT_EQ(UserNetData::stateAnimDict.at(4), "Go!");
    EXPECT_EQ(UserNetData::stateAnimDict.at(8), "Full_Of_Vitality(Woman)");
    EXPECT_EQ(NetDataUtil::vipWeb, "/activity/#/kvip");
    EXPECT_EQ(NetDataUtil::rankWeb, "/activity/?fullscreen=1/#/room/charm/ranking?roomId=");
    // A null room status is allowed and gives fixed answers, 1 for the state and 0 for the room,
    // so callers need no null check of their own.
    EXPECT_EQ(NetDataUtil::GetPellixStateId(nullptr), 1);
    EXPECT_EQ(NetDataUtil::GetRoomId(nullptr), 0);
    auto status = std::make_shared<tamsel::URoomStatus>();
    status->roomId(3001);
    EXPECT_EQ(NetDataUtil::GetRoomId(status), 3001);
}

}  // namespace
}  // namespace Tamsel
