// The 38 host calls of the host call channel (and the two that stand on the class alone) as one
// table: the operation, the Java calls it makes (signature and call text), the answer the host
// gives, the result, and the result without a host. Run against each back end.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bridge/CallNativeChannel.h"
#include "platform/host/Base64.h"
#include "platform/tars/TarsStruct.h"
#include "protocol/longconn/PacketTable.h"
#include "tests/bridge/BridgeFakes.h"
#include "tests/bridge/ScriptedHost.h"

namespace Tamsel::Testing {

using Java::JavaValue;

// This table describes each host call as data, and RunCallTable plays it against a ScriptedHost. A
// row's operation runs on a CallNativeChannel, which calls the host; the host records the call and
// returns the scripted answer, and the channel decodes that into a result. Results of every type
// are turned into text so that one comparison serves all rows. Base64Of makes the scripted answers
// that carry records: the record is encoded bare and then as Base64, the form the channel has to
// undo.
template <class T>
std::string Base64Of(const T& record) {
    return Base64::Encode(tamsel::tars::EncodeBare(record));
}

// A null record becomes the word none, which keeps it distinct from a record whose fields are all
// defaults.
inline std::string JsonOf(const std::shared_ptr<const tamsel::TarsStruct>& record) {
    return record ? tamsel::tars::ToJson(*record) : "none";
}

// Each call makes a new seat with only the index and the type set, so two seats with equal
// arguments give equal JSON but are separate objects.
inline std::shared_ptr<tamsel::SeatUser> Seat(int32_t idx, int32_t seatType) {
    auto seat = std::make_shared<tamsel::SeatUser>();
    seat->idx(idx);
    seat->seatType(seatType);
    return seat;
}

// What an operation gave, as text: "" for nothing, records as their JSON form, none as "none".
using Operation = std::function<std::string(CallNativeChannel&)>;

// One host call and what is expected of it. The members are filled by position in CallTable, so
// their order must not change without changing the rows. Those after calls have defaults, which
// lets a row for an operation without a result stop there.
struct CallRow {
    const char* operation;
    Operation run;
    // The host calls are listed in the order they must happen. An empty list means that the
    // operation must not call the host at all, as in the PickMusics row.
    std::vector<HostCall> calls;
    const char* method = "";  // the host method whose answer is scripted
    JavaValue answer{};
    std::string result{};
    // The expected result when no host is present. RunCallTable does not read it, since it always
    // sets a host.
    std::string noHost{};
};

// An operation without a result.
template <class F>
Operation Void(F f) {
    // The callable is captured by value because the rows outlive the CallTable call that creates
    // them. For the same reason the alert row copies alert instead of referring to it.
    return [f](CallNativeChannel& c) {
        f(c);
        return std::string();
    };
}

inline std::string Text(bool v) { return v ? "true" : "false"; }
// Going through JavaValue gives floats the text form used in the recorded calls, so -1 reads as
// -1.0 and not as -1.
inline std::string Text(float v) { return JavaValue::Float(v).Text(); }

// The expected text is built from the packet table itself, so a new packet needs no change here.
// The numbers must be sent in table order, because the texts are compared whole.
inline std::string RegisteredPackets() {
    std::string numbers;
    for (const auto& e : tamsel::protocol::PacketTable())
        numbers += (numbers.empty() ? "" : ", ") + std::to_string(e.packet);
    return "regCastProto(int[] [" + numbers + "])";
}

inline std::vector<CallRow> CallTable() {
    using G = TamselCallInfo::Gravity;
    // Each record gets a value of its own, 7, 8, 9 and 5, so an answer decoded into the wrong type
    // or taken from the wrong call would not match.
    tamsel::UserId userId;
    userId.uid(7);
    userId.token("t");
    tamsel::PlenthId plenthId;
    plenthId.lUserid(8);
    tamsel::UserBase userBase;
    userBase.uid(9);
    userBase.nickName("nine");
    tamsel::LiveRoom room;
    room.id(5);
    room.sceneId(6);
    // This text serves both as the host's scripted answer and as the expected result, so the seat
    // rows check a round trip through JSON.
    const std::string seatJson = tamsel::tars::ToJson(*Seat(1, 2));
    // The content and cancel fields are left unset on purpose. The expected JSON has them as null,
    // which shows that they are sent and not left out.
    TamselCallInfo::CommonAlertInfo alert;
    alert.title = "T";
    alert.confirm = "OK";
    alert.type = 3;
    // The JNI descriptor of a Java string. Signatures are the method name, the argument
    // descriptors in brackets and the return descriptor, so a method taking an int and two strings
    // and returning nothing ends in (I + S + S + )V.
    const std::string S = "Ljava/lang/String;";
    // Each row gives the operation, its code, the expected calls and, where there is a result, the
    // answering method, its answer, the result and the result without a host. RegisterProxy
    // expects two calls, packets first and the listener second. The user id of 9000000000 does not
    // fit 32 bits, so it would be damaged if it were passed as an int. StopDetect has an empty
    // method name because its Java method returns nothing, yet the operation still yields true.
    return {
        {"OnUnityLog",
         Void([](auto& c) { c.OnUnityLog(3, "UnityInfo", "hello"); }),
         {{"onUnityLog(I" + S + S + ")V", "onUnityLog(int 3, String \"UnityInfo\", String \"hello\")"}}},
        {"OnOpenAction",
         Void([](auto& c) { c.OnOpenAction(TamselCallInfo::ACTION::QUIT_APP); }),
         {{"onUnityOpenAction(I)V", "onUnityOpenAction(int 9)"}}},
        {"OnSendWsMessage",
         Void([](auto& c) {
             // The bytes travel as Base64 text: 1, 2, 3 become AQID, and the single byte 0xFF left
             // over becomes /w==, padding included.
             c.OnSendWsMessage(std::vector<uint8_t>{1, 2, 3, 0xFF});
         }),
         {{"onUnityWssMessage(" + S + ")V", "onUnityWssMessage(String \"AQID/w==\")"}}},
        {"OnEvent",
         Void([](auto& c) {
             // The map is sent as one JSON string with its entries in the order given. Sorting the
             // keys would put time before userid and fail the comparison.
             c.OnEvent("user_click", StringMap{{"userid", "7"}, {"time", "now"}});
         }),
         {{"OnEvent(" + S + S + ")V",
           R"(OnEvent(String "user_click", String "{\"userid\":\"7\",\"time\":\"now\"}"))"}}},
        {"RegCastProto",
         Void([](auto& c) {
             c.RegCastProto(std::vector<int32_t>{701, 702});
         }),
         {{"regCastProto([I)V", "regCastProto(int[] [701, 702])"}}},
        {"UnRegCastProto",
         Void([](auto& c) { c.UnRegCastProto(std::vector<int32_t>{6003}); }),
         {{"unRegCastProto([I)V", "unRegCastProto(int[] [6003])"}}},
        {"GetUserId",
         [](auto& c) { return JsonOf(c.GetUserId()); },
         {{"getUserId()" + S, "getUserId()"}},
         "getUserId",
         JavaValue::String(Base64Of(userId)),
         tamsel::tars::ToJson(userId),
         tamsel::tars::ToJson(tamsel::UserId())},
        {"GetPlenthId",
         [](auto& c) { return JsonOf(c.GetPlenthId()); },
         {{"getPlenthId()" + S, "getPlenthId()"}},
         "getPlenthId",
         JavaValue::String(Base64Of(plenthId)),
         tamsel::tars::ToJson(plenthId),
         tamsel::tars::ToJson(tamsel::PlenthId())},
        {"GetUserBase",
         [](auto& c) { return JsonOf(c.GetUserBase()); },
         {{"getUserBase()" + S, "getUserBase()"}},
         "getUserBase",
         JavaValue::String(Base64Of(userBase)),
         tamsel::tars::ToJson(userBase),
         tamsel::tars::ToJson(tamsel::UserBase())},
        {"SetLiveRoomUserSelected",
         Void([](auto& c) { c.SetLiveRoomUserSelected(9000000000); }),
         {{"setLiveRoomUserSelected(J)V", "setLiveRoomUserSelected(long 9000000000)"}}},
        {"RegisterProxy",
         Void([](auto& c) { c.RegisterProxy(); }),
         {{"regCastProto([I)V", RegisteredPackets()},
          {"onRegisterAndroidJavaProxy(Lcom/tamsel/app/unity/AndroidJavaProxyListener;)V",
           "onRegisterAndroidJavaProxy(AndroidJavaProxyListener proxy)"}}},
        {"GetSign",
         [](auto& c) { return c.GetSign(); },
         {{"getSign()" + S, "getSign()"}},
         "getSign",
         JavaValue::String("sig"),
         "sig",
         ""},
        {"ShowToast(title)",
         Void([](auto& c) { c.ShowToast("hi", G::Top); }),
         {{"showToast(" + S + S + "I)V", "showToast(String \"hi\", String \"\", int 2)"}}},
        {"ShowToast(title, message)",
         Void([](auto& c) { c.ShowToast("hi", "there", G::Center); }),
         {{"showToast(" + S + S + "I)V", "showToast(String \"hi\", String \"there\", int 1)"}}},
        {"ShowCommonAlert",
         Void([alert](auto& c) { c.ShowCommonAlert(alert); }),
         {{"showCommonAlert(" + S + ")V",
           R"(showCommonAlert(String "{\"title\":\"T\",\"content\":null,\"cancel\":null,\"confirm\":\"OK\",\"type\":3}"))"}}},
        {"GetCurLiveRoom",
         [](auto& c) { return JsonOf(c.GetCurLiveRoom()); },
         {{"getLiveRoom()" + S, "getLiveRoom()"}},
         "getLiveRoom",
         JavaValue::String(Base64Of(room)),
         tamsel::tars::ToJson(room),
         "none"},
        {"GetOnSeatsByRoom",
         [](auto& c) {
             // Entries are joined with semicolons, which keeps a null seat visible: the answer of
             // one seat and one null gives the seat's JSON followed by none. Dropping nulls in the
             // channel would fail this row.
             std::string out;
             for (const auto& s : c.GetOnSeatsByRoom()) out += JsonOf(s) + ";";
             return out;
         },
         {{"getOnSeatsByRoom()" + S, "getOnSeatsByRoom()"}},
         "getOnSeatsByRoom",
         JavaValue::String("[" + seatJson + ",null]"),
         seatJson + ";none;",
         ""},
        {"GetSceneConfigs",
         [](auto& c) { return TextMapJson(c.GetSceneConfigs("room")); },
         {{"getSceneConfigs(" + S + ")" + S, "getSceneConfigs(String \"room\")"}},
         "getSceneConfigs",
         JavaValue::String(R"({"kSceneConfigsKey_HttpUrl":"https://gw/tup","kSceneConfigsKey_uid":"12"})"),
         R"({"kSceneConfigsKey_HttpUrl":"https://gw/tup","kSceneConfigsKey_uid":"12"})",
         "{}"},
        {"GetAudioPermission",
         [](auto& c) { return Text(c.GetAudioPermission()); },
         {{"getAudioPermission()Z", "getAudioPermission()"}},
         "getAudioPermission",
         JavaValue::Boolean(true),
         "true",
         "false"},
        {"GetAudioOutputVol",
         [](auto& c) { return Text(c.GetAudioOutputVol()); },
         {{"getAudioOutputVol()F", "getAudioOutputVol()"}},
         "getAudioOutputVol",
         JavaValue::Float(0.5f),
         "0.5",
         "-1.0"},
        {"OnCaptureFrameCallback",
         Void([](auto& c) { c.OnCaptureFrameCallback("iVBOR"); }),
         {{"onCaptureFrameCallback(" + S + ")V", "onCaptureFrameCallback(String \"iVBOR\")"}}},
        {"IsNetworkReachabilityStatus",
         [](auto& c) { return std::to_string(c.IsNetworkReachabilityStatus()); },
         {{"isNetworkReachabilityStatus()I", "isNetworkReachabilityStatus()"}},
         "isNetworkReachabilityStatus",
         JavaValue::Int(1),
         "1",
         "2"},
        {"HandleSeatState",
         Void([](auto& c) { c.HandleSeatState(Seat(1, 2)); }),
         {{"handleSeatState(" + S + ")V",
           "handleSeatState(" + JavaValue::String(seatJson).Text().insert(0, "String ") + ")"}}},
        {"GetSeatListByRoom",
         [](auto& c) {
             std::string out;
             // The outer key is the seat type and the inner key the index. The answer holds type 2
             // with a seat at index 1 and null at index 3, so the text starts with 2/1= and ends
             // with 2/3=none;
             for (const auto& [type, seats] : c.GetSeatListByRoom()) {
                 for (const auto& [index, seat] : seats)
                     out += std::to_string(type) + "/" + std::to_string(index) + "=" + JsonOf(seat) + ";";
             }
             return out;
         },
         {{"getTypeIdxSeatMap()" + S, "getTypeIdxSeatMap()"}},
         "getTypeIdxSeatMap",
         JavaValue::String(R"({"2":{"1":)" + seatJson + R"(,"3":null}})"),
         "2/1=" + seatJson + ";2/3=none;",
         ""},
        {"PickImages", Void([](auto& c) { c.PickImages(9); }), {{"pickImages(I)V", "pickImages(int 9)"}}},
        {"OpenSharePanel",
         Void([](auto& c) { c.OpenSharePanel(TamselCallInfo::ShareSource::U3DSave2Photo, "https://l", "img"); }),
         {{"openSharePanel(I" + S + S + ")V", "openSharePanel(int 2, String \"https://l\", String \"img\")"}}},
        {"OpenPublishImagePanel",
         Void([](auto& c) { c.OpenPublishImagePanel("img"); }),
         {{"openPublishImagePanel(" + S + ")V", "openPublishImagePanel(String \"img\")"}}},
        {"ShowRecommendUsers",
         Void([](auto& c) { c.ShowRecommendUsers(true); }),
         {{"showRecommendUsers(Z)V", "showRecommendUsers(boolean true)"}}},
        {"ShowInviteFriend",
         Void([](auto& c) { c.ShowInviteFriend(false); }),
         {{"showInviteFriend(Z)V", "showInviteFriend(boolean false)"}}},
        {"GenerateQRCode",
         [](auto& c) { return c.GenerateQRCode("https://q", 64, 32); },
         {{"generateQRCode(" + S + "II)" + S, "generateQRCode(String \"https://q\", int 64, int 32)"}},
         "generateQRCode",
         JavaValue::String("qr"),
         "qr",
         ""},
        {"OpenCommonPage",
         Void([](auto& c) {
             c.OpenCommonPage(StringMap{{"kOpenPageConfigsKey_Type", "8"}, {"kOpenPageConfigsKey_Uid", "3"}});
         }),
         {{"openCommonPage(" + S + ")V",
           R"(openCommonPage(String "{\"kOpenPageConfigsKey_Type\":\"8\",\"kOpenPageConfigsKey_Uid\":\"3\"}"))"}}},
        {"Vibrate", Void([](auto& c) { c.Vibrate(0.5f, 2.0f); }), {{"vibrate(FF)V", "vibrate(float 0.5, float 2.0)"}}},
        {"OnUnityInfo",
         Void([](auto& c) { c.OnUnityInfo("build 1"); }),
         {{"onUnityInfo(" + S + ")V", "onUnityInfo(String \"build 1\")"}}},
        {"StartDetect",
         [](auto& c) { return Text(c.StartDetect()); },
         {{"startDetect()Z", "startDetect()"}},
         "startDetect",
         JavaValue::Boolean(false),
         "false",
         "true"},
        {"StopDetect",
         [](auto& c) { return Text(c.StopDetect()); },
         {{"stopDetect()V", "stopDetect()"}},
         "",
         JavaValue(),
         "true",
         "true"},
        {"PickMusics", Void([](auto& c) { c.PickMusics(); }), {}},
        {"LoadMusics", Void([](auto& c) { c.LoadMusics(); }), {{"loadMusics()V", "loadMusics()"}}},
        {"GetAudioPermissionStatus",
         [](auto& c) { return Text(c.GetAudioPermissionStatus()); },
         {{"getAudioPermissionStatus()Z", "getAudioPermissionStatus()"}},
         "getAudioPermissionStatus",
         JavaValue::Boolean(true),
         "true",
         "false"},
        // The two that nothing in the module calls.
        {"OpenRoleStatusConfirmPanel",
         Void([](auto& c) { c.OpenRoleStatusConfirmPanel("img"); }),
         {{"openRoleStatusConfirmPanel(" + S + ")V", "openRoleStatusConfirmPanel(String \"img\")"}}},
        {"Detect",
         [](auto& c) { return c.Detect("data", 1, 2, 3, 4); },
         {{"detect(" + S + "IIII)" + S, "detect(String \"data\", int 1, int 2, int 3, int 4)"}},
         "detect",
         JavaValue::String("faces"),
         "faces",
         ""},
    };
}

// Runs every row against the host: the calls it records, and the results.
inline void RunCallTable(ScriptedHost& host) {
    const auto rows = CallTable();
    // The 38 channel calls and the two that stand on the class alone make 40. The check catches a
    // row lost or added by accident, so a new call means changing this number as well.
    ASSERT_EQ(rows.size(), 40u);
    // The bridge must be current before any FakeNetMgr is made, because its channel takes the
    // bridge that is current at construction.
    Java::HostBridge::SetCurrent(host.bridge());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.operation);
        // Calls are compared as a complete list, so those recorded for the previous row have to go
        // first.
        host.Clear();
        // An empty method name has the terminator as its first character and counts as false, so
        // rows without an answer script nothing.
        if (*row.method) host.Answer(row.method, row.answer);
        // A new manager is made for each row and registers itself as the existing one. Its
        // destructor clears that registration at the end of the pass, before the next manager is
        // made.
        FakeNetMgr netMgr;  // its host call channel hands the host its receiver's listener
        CallNativeChannel& channel = netMgr.channel();
        // Without a host the operations would give their fallback values and record no calls, so a
        // wrong setup is reported here and not as a series of mismatches.
        ASSERT_TRUE(channel.hasHost());
        // The operation has to run before the calls are compared, since running it is what makes
        // the host record them.
        EXPECT_EQ(row.run(channel), row.result);
        EXPECT_EQ(host.Calls(), row.calls);
    }
    // Clearing the current bridge keeps code that runs afterwards from finding this host, which
    // belongs to the caller.
    Java::HostBridge::SetCurrent(nullptr);
}

}  // namespace Tamsel::Testing
