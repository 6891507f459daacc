// The host callback channel: each of the 28 callbacks, called on a host thread through the
// listener proxy, arrives on the main loop and logs its line and broadcasts its event with its
// exact payload types; the scene names; records that do not decode; and four host threads of
// callbacks keeping each thread's order.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bridge/GameEventDefine.h"
#include "bridge/TamselAndroidMessage.h"
#include "bridge/TamselCallInfo.h"
#include "bridge/TamselPackConvter.h"
#include "core/log/UnityLogHelper.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/host/InProcessHost.h"
#include "platform/tars/Hex.h"
#include "protocol/longconn/Events.h"
#include "tests/bridge/BridgeFakes.h"
#include "tests/host/PerThreadOrder.h"
#include "tests/support/FrameSteps.h"

namespace Tamsel {
namespace {

using Common::Delegate;
using Common::EventCenter;
using Java::JavaValue;
using Strings = std::vector<std::string>;

// The payload of a broadcast, by the types it was broadcast as.
std::string Show(int32_t v) { return "int " + std::to_string(v); }
// The exact parameter type picks the overload, so the word in front tells an int payload from a
// long one: 5 shows as "int 5" or "long 5", and a changed payload type fails the comparison even
// when the number is right.
std::string Show(int64_t v) { return "long " + std::to_string(v); }
std::string Show(bool v) { return std::string("bool ") + (v ? "true" : "false"); }
// The text comes from JavaValue, which gives "812.5" where std::to_string would give "812.500000".
std::string Show(float v) { return "float " + JavaValue::Float(v).Text(); }
std::string Show(const std::string& v) { return "string " + v; }
std::string Show(TamselCallInfo::ConnectStatus v) { return "ConnectStatus " + std::to_string(static_cast<int>(v)); }
// Each entry shows as uid:volume, so two entries read "AudioVolumeInfos 1:80 2:0" and an empty
// list leaves the bare type name. The pointer is dereferenced, so a broadcast has to carry an
// object even when there are no volumes.
std::string Show(const std::shared_ptr<TamselCallInfo::AudioVolumeInfos>& v) {
    std::string out = "AudioVolumeInfos";
    for (const auto& i : v->audioVolumeInfos) out += " " + std::to_string(i.uid) + ":" + std::to_string(i.volume);
    return out;
}
std::string Show(const std::shared_ptr<tamsel::LiveRoom>& v) { return "LiveRoom " + tamsel::tars::ToJson(*v); }
// The payload travels as a pointer to the base record, so the name is read from the record's own
// Info(). That is how a pushed gift shows as "TarsStruct TGiftEvent {...}".
std::string Show(const std::shared_ptr<tamsel::TarsStruct>& v) {
    return "TarsStruct " + std::string(v->Info()->name) + " " + tamsel::tars::ToJson(*v);
}

// Gives a record the form in which the host passes it to a callback: its bare encoding, written as
// base64 text.
template <class T>
std::string Base64Of(const T& record) {
    return Base64::Encode(tamsel::tars::EncodeBare(record));
}

// Plays both ends of the callback path. SetUp lets the network manager's channel register its
// proxy with a scripted host object and keeps that proxy as the listener. Tests invoke it as the
// host would, step the engine, and compare what the event listeners and the log hook collected.
struct Callbacks : ::testing::Test {
    Engine::Engine engine;
    std::shared_ptr<Java::InProcessHost> host = std::make_shared<Java::InProcessHost>();
    std::shared_ptr<Java::ScriptedObject> hostChannel =
        std::make_shared<Java::ScriptedObject>(CallNativeChannel::kHostClass);
    Strings heard;       // "event payload, payload" in broadcast order
    Strings logged;      // the receiver's lines that reach the host hook
    Strings exceptions;  // level 6 lines
    Strings errors;      // level 5 lines
    // Held by pointer so that a test can destroy it halfway and see what happens without a scene
    // manager.
    std::unique_ptr<Testing::FakeSceneMgr> scenes = std::make_unique<Testing::FakeSceneMgr>();
    // Created in SetUp, not together with the other members, because the host has to be current
    // before its channel registers the proxy.
    std::unique_ptr<Testing::FakeNetMgr> netMgr;
    std::shared_ptr<Java::InProcessProxy> listener;

    // The order matters: the host class and the log hook are in place before the network manager
    // is made, and the proxy can only be found once RegisterProxy has made its call on the host
    // object.
    void SetUp() override {
        Java::MainThreadDispatcher::Instance().ResetForTesting();
        host->RegisterClass(CallNativeChannel::kHostClass, [this] { return hostChannel; });
        Java::HostBridge::SetCurrent(host);
        Engine::Console::SetSink([](Engine::LogType, const std::string&) {});
        // The three tests are independent, so one line can land in two lists: a level 5 line under
        // the receiver's tag would be in both logged and errors. Lines under another tag at other
        // levels are dropped.
        Common::UnityLogHelper::nativeLogCallback = [this](int level, const std::string& tag, const std::string& text) {
            if (tag == TamselMessageChannel::TAG) logged.push_back(text);
            if (level == 6) exceptions.push_back(text);
            if (level == 5) errors.push_back(text);
        };
        Engine::Console::Subscribe(Common::UnityLogHelper::ApplicationLogCallback);
        netMgr = std::make_unique<Testing::FakeNetMgr>();
        netMgr->channel().RegisterProxy();
        // The scripted host object records its calls with their arguments, so the proxy is taken
        // from the first argument of the registration call. The cast is unchecked and relies on
        // the in-process host handing out InProcessProxy objects.
        for (const auto& call : hostChannel->Calls()) {
            if (call.method == "onRegisterAndroidJavaProxy") {
                listener = std::static_pointer_cast<Java::InProcessProxy>(call.args[0].AsObject());
            }
        }
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to call
        // through a null listener. TearDown still runs.
        ASSERT_NE(listener, nullptr);
        ListenToEveryId();
    }
    // The log hook and the event listeners capture this fixture, so the process-wide state is
    // reset here, while the members they write to still exist. The network manager goes before the
    // host is withdrawn.
    void TearDown() override {
        Java::MainThreadDispatcher::Instance().ResetForTesting();
        EventCenter::ResetForTesting();
        Common::UnityLogHelper::ResetForTesting();
        Engine::Console::Reset();
        netMgr.reset();
        Java::HostBridge::SetCurrent(nullptr);
    }

    // Adds a listener with exactly the payload types A... for one event id, which writes each
    // broadcast into heard as a single line.
    template <class... A>
    void Listen(int eventId) {
        EventCenter::AddListener(eventId, Delegate<A...>(
                                              [this, eventId](A... args) {
                                                  // Built left to right: the id, then " payload," for
                                                  // each argument. Event 99902020 with 5 and true
                                                  // becomes "99902020 long 5, bool true," and loses
                                                  // its last comma below.
                                                  std::string line = std::to_string(eventId);
                                                  ((line += " " + Show(args) + ","), ...);
                                                  // An event without a payload is just its id and ends
                                                  // in a digit, so there is no comma to remove. With a
                                                  // payload only the comma added here goes, even if a
                                                  // string payload itself ends in one.
                                                  if (line.back() == ',') line.pop_back();
                                                  heard.push_back(line);
                                              },
                                              this));
    }
    // Covers ids that the tests expect to stay silent as well, so an unwanted broadcast turns up
    // as an extra line in heard. An event added to the table below needs its id and payload types
    // here too, or its row hears nothing.
    void ListenToEveryId() {
        using G = GameEventDefine;
        // A push is broadcast under its packet number, not under an id of GameEventDefine, which
        // is why the gift's line starts with 719.
        Listen<std::shared_ptr<tamsel::TarsStruct>>(tamsel::EPktType::kTGiftEvent);
        Listen<int64_t, bool>(G::OnUserMuteAudio);
        Listen<int32_t>(G::OnActiveSpeaker);
        Listen<std::shared_ptr<TamselCallInfo::AudioVolumeInfos>>(G::OnAudioVolumeIndication);
        Listen<int32_t>(G::OnNativeOpenAction);
        Listen<int64_t>(G::OnFindSelfFocus);
        Listen<>(G::OnShowRoleInfo);
        // Both state ids take an int. Listening to the two of them lets the tests show that
        // setPellixState broadcasts under 99906001 alone.
        Listen<int32_t>(G::OnSetPellixState);
        Listen<int32_t>(UserCenterEvent::SetPellixState);
        Listen<int64_t, bool>(G::OnJoinRoom);
        Listen<std::shared_ptr<tamsel::LiveRoom>>(G::OnUpdateRoom);
        Listen<>(G::OnLeaveRoom);
        Listen<std::string>(EventDefine::ReceiveNativeKeyboardInput);
        Listen<bool, int32_t>(G::OnCommonAlertClick);
        Listen<int32_t>(G::OnCaptureFrame);
        Listen<TamselCallInfo::ConnectStatus>(G::OnConnectStatusChanged);
        Listen<int32_t>(G::OnNetworkReachabilityStatusChanged);
        Listen<bool>(G::OnSetCameraState);
        Listen<std::string>(G::OnPickImages);
        Listen<>(G::UpdateRoleAction);
        Listen<float>(G::OnKeyboardHeightChanged);
        Listen<int64_t>(FriendTalkEvent::AddNewFriend);
        Listen<std::string>(G::OnAIDetectRsp);
        Listen<std::string>(G::OnLoadMusicsRsp);
        Listen<>(G::OnChargeSuccess);
        Listen<>(G::OnUserLogin);
        Listen<>(G::OnBuyVipSuccess);
        Listen<>(G::OnUserGoldsConsumed);
        Listen<int32_t>(G::OnAppLanguageChanged);
    }

    // The host calls its listener on a thread of its own; the main loop then runs one frame.
    void Fire(const std::string& method, std::vector<JavaValue> args) {
        // Joining before the step means the call has been handed over by the time the frame runs,
        // so one frame is enough. An exception out of Invoke would end the process here, as it
        // would leave a thread function; calls expected to throw are therefore made directly on
        // the test's thread.
        std::thread([&] { listener->Invoke(method, args); }).join();
        engine.Step(1.0f / 30);
    }
};

// A pushed gift event: packet 719, app 99, sequence 7, no header, the body.
tamsel::TGiftEvent Gift() {
    tamsel::TGiftEvent gift;
    gift.roomId(3001);
    gift.quanlity(2);
    return gift;
}

// The frame is five 32-bit numbers, then the body: packet type, app, sequence, header length and
// body length. The header length is 0, so the body follows the numbers directly. The body is
// encoded first because its size is the fifth number.
std::string GiftFrame() {
    const tamsel::TGiftEvent gift = Gift();
    const auto body = tamsel::tars::EncodeBare(gift);
    std::vector<uint8_t> frame;
    for (int32_t v : {719, 99, 7, 0, static_cast<int32_t>(body.size())}) {
        const auto b = TamselPackConvter::Int32ToBytes(v, false);
        frame.insert(frame.end(), b.begin(), b.end());
    }
    frame.insert(frame.end(), body.begin(), body.end());
    return Base64::Encode(frame);
}

// Runs every callback once with valid arguments and compares the whole of what was heard and
// logged. Exact equality also catches a second broadcast or a stray line.
TEST_F(Callbacks, EachCallbackLogsAndBroadcastsOnTheMainLoop) {
    tamsel::PellixState state;
    state.id(4);
    state.name("Emo");
    state.rs("r1");
    tamsel::LiveRoom room;
    room.id(3001);
    room.sceneId(2);
    const std::string roomJson = tamsel::tars::ToJson(room);
    // The pushed record as it reads back (absent maps read as empty ones).
    const std::string giftJson =
        tamsel::tars::ToJson(*tamsel::tars::DecodeBare<tamsel::TGiftEvent>(tamsel::tars::EncodeBare(Gift())));
    const auto S = [](const char* s) { return JavaValue::String(s); };
    // Some values are chosen for their type: 9000000000 does not fit in 32 bits, so it shows that
    // the uid stays a long all the way, and 812.5 is exact in a float, so its text has no
    // rounding.
    const struct {
        const char* method;
        std::vector<JavaValue> args;
        std::string heard;  // "" when nothing is broadcast
        std::string logged;
    } rows[] = {
        {"onCastPush",
         {JavaValue::String(GiftFrame())},
         "719 TarsStruct TGiftEvent " + giftJson,
         "onCastPush uri:719, object:tamsel::TGiftEvent"},
        {"onUserMuteAudio",
         {JavaValue::Int(5), JavaValue::Boolean(true)},
         "99902020 long 5, bool true",
         "onUserMuteAudio uid:5, muteTrue"},
        {"onActiveSpeaker", {JavaValue::Int(7)}, "", "onActiveSpeaker uid:7"},
        {"onAudioVolumeIndication",
         {S(R"({"audioVolumeInfos":[{"uid":1,"volume":80},{"uid":2,"volume":0}]})")},
         "99902022 AudioVolumeInfos 1:80 2:0",
         ""},
        {"onLoadSceneAsync", {S("0")}, "99902023 int 0", "onLoadSceneAsync scenename:0"},
        {"findSelfFocus", {JavaValue::Long(9000000000)}, "99902024 long 9000000000", "findSelfFocus uid:9000000000"},
        {"showRoleInfo",
         {S(R"({"kShowRoleInfoConfigsKey_Uid":"12"})")},
         "",
         R"(showRoleInfo config:{"kShowRoleInfoConfigsKey_Uid":"12"})"},
        {"setPellixState",
         {JavaValue::String(Base64Of(state))},
         "99906001 int 4",
         "setPellixState id:4, name:Emo, , rs:r1"},
        {"onJoinRoom",
         {JavaValue::String(Base64Of(room)), JavaValue::Boolean(true)},
         "99902027 long 3001, bool true",
         "onJoinRoom id 3001, sceneId:2"},
        {"updateRoom",
         {JavaValue::String(Base64Of(room))},
         "99902028 LiveRoom " + roomJson,
         "updateRoom id 3001, sceneId:2"},
        {"leaveRoom", {}, "99902029", "leaveRoom"},
        {"onTextChanged", {S("hello")}, "99990000 string hello", "onTextChanged text : hello"},
        {"commonAlertClickEvent", {JavaValue::Boolean(true), JavaValue::Int(2)}, "99902030 bool true, int 2", ""},
        {"captureFrame", {JavaValue::Int(2)}, "99902031 int 2", "captureFrame: 2"},
        {"onConnectStatus", {JavaValue::Int(4)}, "99902032 ConnectStatus 4", "onConnectStatus : 4"},
        {"onNetworkReachabilityStatusChanged",
         {JavaValue::Int(1)},
         "99902034 int 1",
         "onNetworkReachabilityStatusChanged : 1"},
        {"setCameraState", {JavaValue::Boolean(false)}, "99902033 bool false", "setCameraState : False"},
        {"onPickImages", {S(R"(["a.png"])")}, R"(99902035 string ["a.png"])", R"(onPickImages : ["a.png"])"},
        {"updateRoleAction", {}, "99902036", "updateRoleAction"},
        {"onKeyboardHeightChanged",
         {JavaValue::Float(812.5f)},
         "99902037 float 812.5",
         "onKeyboardHeightChanged height : 812.5"},
        {"onUserNewFriend", {JavaValue::Long(42)}, "99905007 long 42", "onUserNewFriend uid : 42"},
        {"detectResult", {S(R"({"faceDriverData":{}})")}, R"(99902038 string {"faceDriverData":{}})", ""},
        {"onMusicsLoaded", {S("[]")}, "99902039 string []", "onMusicsLoaded:[]"},
        {"chargeSuccess", {}, "99902040", "chargeSuccess"},
        {"onUserLogin", {}, "99902041", "onUserLogin"},
        {"onBuyVipSuccess", {}, "99902042", "onBuyVipSuccess"},
        {"onUserGoldsConsumed", {}, "99902043", "onUserGoldsConsumed"},
        {"onAppLanguageChanged", {JavaValue::Int(1057)}, "99902044 int 1057", "onAppLanguageChanged:1057"},
    };
    // Ties the table to the number of callbacks, so a row that is dropped fails here instead of
    // leaving its callback untested.
    ASSERT_EQ(std::size(rows), 28u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.method);
        heard.clear();
        logged.clear();
        Fire(row.method, row.args);
        // An empty text in the row stands for an empty list, not for a list holding one empty
        // line.
        EXPECT_EQ(heard, row.heard.empty() ? Strings{} : Strings{row.heard});
        EXPECT_EQ(logged, row.logged.empty() ? Strings{} : Strings{row.logged});
        // The list is not cleared between rows, so one exception fails all later rows as well. The
        // message is evaluated only when the check fails, so front() is never called on an empty
        // list.
        EXPECT_TRUE(exceptions.empty()) << exceptions.front();
    }
    // The calls add up over all rows: only onLoadSceneAsync and showRoleInfo reach the scene
    // manager, in table order.
    EXPECT_EQ(scenes->calls, (Strings{"LoadScene 0", R"(LoadRoleInfo {"kShowRoleInfoConfigsKey_Uid":"12"})"}));
}

// A name becomes a native action only if the scene manager does not take it and it reads fully as
// an int. A sign is accepted, while a leading space, trailing letters or 2147483648, one more than
// the largest int, are not.
TEST_F(Callbacks, SceneNamesThatAreNumbersAreNativeActions) {
    const struct {
        JavaValue name;
        Strings heard;
    } cases[] = {
        {JavaValue::String(""), {"99902023 int -1"}},  // "" means Exit
        {JavaValue::String("0"), {"99902023 int 0"}},  // TakePhoto
        {JavaValue::String("-1"), {"99902023 int -1"}},
        {JavaValue::String("+7"), {"99902023 int 7"}},
        {JavaValue::String("role"), {}},        // a scene name
        {JavaValue::String("5"), {}},           // a number that is a scene
        {JavaValue::String("2147483648"), {}},  // beyond an int
        {JavaValue::String(" 3"), {}},
        {JavaValue::String("3a"), {}},
        {JavaValue::NullString(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.Text());
        heard.clear();
        scenes->calls.clear();
        Fire("onLoadSceneAsync", {c.name});
        EXPECT_EQ(heard, c.heard);
        // The scene manager is asked first, whatever the name.
        EXPECT_EQ(scenes->calls, Strings{"LoadScene " + c.name.AsString().value_or("")});
    }
    // Without a scene manager, a number is never a scene.
    scenes.reset();
    // The same "5" that was taken as a scene above now comes out as action 5, so it was the scene
    // manager's answer that held it back.
    heard.clear();
    Fire("onLoadSceneAsync", {JavaValue::String("5")});
    EXPECT_EQ(heard, Strings{"99902023 int 5"});
}

TEST_F(Callbacks, RecordsWithDefaultsAndRecordsThatDoNotDecode) {
    // An empty text is a record with every constructor value: id 0 under 99906001 alone.
    Fire("setPellixState", {JavaValue::String("")});
    EXPECT_EQ(heard, Strings{"99906001 int 0"});
    EXPECT_EQ(logged, Strings{"setPellixState id:0, name:, , rs:"});

    // Text that is not base64, bytes that are not the record, and no text: an exception line
    // each, nothing broadcast, and the callback after them still runs.
    heard.clear();
    // All five bad calls and the good one wait for the same single frame, so a failure that
    // stopped the frame's remaining calls would lose leaveRoom.
    for (const auto& [method, args] : std::vector<std::pair<std::string, std::vector<JavaValue>>>{
             {"setPellixState", {JavaValue::String("not base64!")}},
             {"onJoinRoom", {JavaValue::String("BgFh"), JavaValue::Boolean(false)}},
             {"updateRoom", {JavaValue::NullString()}},
             {"onCastPush", {JavaValue::String("AAAC")}},  // 3 bytes: no frame
             {"onAudioVolumeIndication", {JavaValue::String("{bad")}},
         }) {
        // Each thread is joined before the next starts, which fixes the order of the calls. The
        // init-captures give the lambda variables of its own, as structured bindings cannot be
        // captured by name before C++20.
        std::thread([&, method = method, args = args] { listener->Invoke(method, args); }).join();
    }
    std::thread([&] { listener->Invoke("leaveRoom", {}); }).join();
    engine.Step(1.0f / 30);
    EXPECT_EQ(heard, Strings{"99902029"});
    EXPECT_EQ(exceptions.size(), 5u);
}

// Five ways for the host to say "no volumes" each give one broadcast with an empty list, not
// silence and not an exception line.
TEST_F(Callbacks, AnEmptyVolumeTextIsNoVolumes) {
    for (const JavaValue& text : {JavaValue::String(""), JavaValue::String("null"), JavaValue::NullString(),
                                  JavaValue::String("{}"), JavaValue::String(R"({"audioVolumeInfos":null})")}) {
        SCOPED_TRACE(text.Text());
        heard.clear();
        Fire("onAudioVolumeIndication", {text});
        EXPECT_EQ(heard, Strings{"99902022 AudioVolumeInfos"});
    }
    EXPECT_TRUE(exceptions.empty());
}

TEST_F(Callbacks, APushOfAnUnknownPacketIsOneErrorLineAndNothingElse) {
    // A complete frame with neither header nor body, so the only thing wrong with it is the packet
    // number 9999. Unlike the three-byte push above, it ends in an error line and not an exception
    // line.
    std::vector<uint8_t> frame;
    for (int32_t v : {9999, 99, 1, 0, 0}) {
        const auto b = TamselPackConvter::Int32ToBytes(v, false);
        frame.insert(frame.end(), b.begin(), b.end());
    }
    Fire("onCastPush", {JavaValue::String(Base64::Encode(frame))});
    EXPECT_EQ(errors, Strings{"No class for uri:9999 when unwrap"});
    EXPECT_TRUE(heard.empty());
    // The error line does not carry the receiver's tag, or it would be in this list too.
    EXPECT_TRUE(logged.empty());
    EXPECT_TRUE(exceptions.empty());
}

TEST_F(Callbacks, AListenerThatThrowsEndsItsBroadcastOnly) {
    // A pre-listener runs ahead of the fixture's own listener, so its exception keeps 99902029 out
    // of heard. The onUserLogin call in the same frame still arrives.
    EventCenter::AddPreListener(GameEventDefine::OnLeaveRoom, Delegate<>([] { throw std::runtime_error("listener"); }));
    std::thread([&] {
        listener->Invoke("leaveRoom", {});
        listener->Invoke("onUserLogin", {});
    }).join();
    engine.Step(1.0f / 30);
    EXPECT_EQ(heard, Strings{"99902041"});
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find("listener"), std::string::npos);
}

// Name, argument count and argument types must all match. A mismatch is thrown out of Invoke to
// the calling thread at once, without waiting for a frame.
TEST_F(Callbacks, TheHostGetsAnErrorForMethodsTheListenerDoesNotHave) {
    EXPECT_THROW(listener->Invoke("onSomethingNew", {}), Java::JavaException);
    EXPECT_THROW(listener->Invoke("onUserMuteAudio", {JavaValue::Int(1)}), Java::JavaException);
    EXPECT_THROW(listener->Invoke("findSelfFocus", {JavaValue::Int(1)}), Java::JavaException);  // an int is no long
}

// Four host threads call the listener 1,000 times each: all 4,000 calls arrive on the main
// thread, each thread's in its order.
TEST_F(Callbacks, FourHostThreadsKeepTheirOrderOnTheMainLoop) {
    Testing::PerThreadOrder order;
    EventCenter::AddListener(GameEventDefine::OnFindSelfFocus,
                             Delegate<int64_t>([&](int64_t uid) { order.Arrive(uid); }));
    // Takes away the fixture's hook before the threads start, so the log lines of 4,000 calls are
    // not collected.
    Common::UnityLogHelper::nativeLogCallback = nullptr;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while the threads run. Each uid is
        // made from the thread and call numbers, which lets the arrivals be checked per thread.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 1000; ++i) {
                listener->Invoke("findSelfFocus", {JavaValue::Long(Testing::PerThreadOrder::Id(t, i))});
            }
        });
    }
    // Frames run while the threads are still calling, so handing over and draining overlap. The
    // limit of 5,000 frames turns a lost call into a failure instead of a hang. The check is not a
    // fatal one, so the joins below are reached in any case; destroying an unjoined thread would
    // end the process.
    EXPECT_TRUE(Testing::StepUntil(
        engine, [&] { return order.arrived == 4000; }, 5000));
    for (auto& t : threads) t.join();
    // One entry for each calling thread, so all four were heard from.
    EXPECT_EQ(order.next.size(), 4u);
    EXPECT_FALSE(order.wrong);
}

}  // namespace
}  // namespace Tamsel
