// Demo of the host bridge: the module's host calls answered by a scripted host app, through the
// in-process host (each call printed as the host object receives it) or, with --jvm, through
// JNI by the Java test host in a JVM started in this process (the calls printed as the Java
// side recorded them). The host then calls the module's listener back from a thread of its
// own; the calls arrive on the main loop in the first frame.
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bridge/CallNativeChannel.h"
#include "bridge/CallNativeEnvChannel.h"
#include "bridge/GameEventDefine.h"
#include "bridge/HostLogForwarder.h"
#include "bridge/TamselMessageChannel.h"
#include "bridge/TamselNetConfig.h"
#include "bridge/TamselPackConvter.h"
#include "core/events/EventCenter.h"
#include "core/log/UnityLogHelper.h"
#include "host/DemoStep.h"
#include "platform/host/Base64.h"
#include "platform/host/InProcessHost.h"
#include "platform/host/MainThreadDispatcher.h"
#include "platform/host/jni/JniBridge.h"
#include "platform/tars/Hex.h"
#include "platform/tars/TarsStruct.h"
#include "protocol/longconn/Events.h"
#include "protocol/longconn/Requests.h"

namespace {

using namespace Tamsel;
using Java::JavaValue;
using Common::UnityLogHelper;

template <class T>
std::string Base64Of(const T& record) {
    return Base64::Encode(tamsel::tars::EncodeBare(record));
}

// What the demo's host app answers, by method name.
std::vector<std::pair<std::string, JavaValue>> Answers() {
    tamsel::UserId user;
    user.uid(10001);
    user.guid("demo-guid");
    tamsel::PlenthId sender;
    sender.lUserid(10001);
    sender.sGuid("demo-guid");
    tamsel::LiveRoom room;
    room.id(3001);
    room.name("Demo room");
    room.sceneId(2);
    return {
        {"getSceneConfigs", JavaValue::String(R"({"kSceneConfigsKey_HttpUrl":"https://127.0.0.1:8443/tup",)"
                                              R"("kSceneConfigsKey_WebUrl":"https://127.0.0.1:8443/web"})")},
        {"getUserId", JavaValue::String(Base64Of(user))},
        {"getPlenthId", JavaValue::String(Base64Of(sender))},
        {"getLiveRoom", JavaValue::String(Base64Of(room))},
        {"isNetworkReachabilityStatus", JavaValue::Int(2)},
        {"getAudioOutputVol", JavaValue::Float(0.8f)},
        {"isTest", JavaValue::Boolean(true)},
        {"getChannelEnv", JavaValue::String("Demo")},
        {"getLangEnv", JavaValue::Int(1028)},
        {"getSupportedLangs", JavaValue::String("[4,1028,1033]")},
    };
}

// The host's calls of the module's listener: (method, arguments).
using Callback = std::pair<std::string, std::vector<JavaValue>>;

// A gift event as the host pushes it: base64 of its frame (a frame of the same form as the
// module's own).
std::string GiftPush() {
    tamsel::TGiftEvent gift;
    gift.roomId(3001);
    gift.quanlity(3);
    return Base64::Encode(TamselPackConvter::Wrap(gift));
}

std::vector<Callback> Callbacks() {
    return {{"onConnectStatus", {JavaValue::Int(4)}},
            {"onCastPush", {JavaValue::String(GiftPush())}},
            {"onUserMuteAudio", {JavaValue::Int(5), JavaValue::Boolean(true)}},
            {"onAppLanguageChanged", {JavaValue::Int(1057)}},
            {"leaveRoom", {}}};
}

// The network manager's part for the demo: it owns the receiver and the host call channel,
// and broadcasts each pushed record under its packet number.
class DemoNetMgr final : public INetMgr {
public:
    DemoNetMgr() : receiver_(this), channel_(this) { INetMgr::SetExisting(this); }
    std::shared_ptr<tamsel::UserBase> GetTemporaryUserBase() override { return nullptr; }
    void Receive(const std::shared_ptr<tamsel::TarsStruct>& record) override {
        Common::EventCenter::Broadcast(TamselNetConfig::GetUriByTars(*record), record);
    }
    ICallNativeChannel& GetNativeCaller() override { return channel_; }
    ITamselMessageChannel& GetCSharpRecvier() override { return receiver_; }
    CallNativeChannel& channel() { return channel_; }

private:
    TamselMessageChannel receiver_;
    CallNativeChannel channel_;
};

// The host app's side: its scripted answers and its way of calling the listener back from a
// thread of its own (and waiting for that thread).
struct DemoHost {
    std::shared_ptr<Java::HostBridge> bridge;
    std::function<void(const std::vector<Callback>&)> callBack;
    std::function<void(std::ostream&)> printRecorded;  // JVM: the calls as Java recorded them
};

DemoHost InProcess(std::ostream& out) {
    auto host = std::make_shared<Java::InProcessHost>();
    for (const char* className : {CallNativeChannel::kHostClass, CallNativeEnvChannel::kHostClass}) {
        auto object = std::make_shared<Java::ScriptedObject>(className);
        for (const auto& [method, answer] : Answers()) object->Answer(method, answer);
        object->OnCall([&out](const Java::RecordedCall& call, const JavaValue& answer) {
            out << "host call: " << call.text << (answer.type() == Java::JavaType::Void ? "" : " -> " + answer.Text())
                << "\n";
        });
        host->RegisterClass(className, [object] { return object; });
    }
    auto channelObject = std::static_pointer_cast<Java::ScriptedObject>(host->Create(CallNativeChannel::kHostClass));
    return {host,
            [channelObject](const std::vector<Callback>& callbacks) {
                std::shared_ptr<Java::InProcessProxy> listener;
                for (const auto& call : channelObject->Calls()) {
                    if (call.method == "onRegisterAndroidJavaProxy") {
                        listener = std::static_pointer_cast<Java::InProcessProxy>(call.args[0].AsObject());
                    }
                }
                std::thread([&] {
                    for (const auto& [method, args] : callbacks) listener->Invoke(method, args);
                }).join();
            },
            nullptr};
}

DemoHost Jvm() {
    auto jvm = Java::JniBridge::Start({{Java::JniBridge::TestHostJar()}, {}});
    auto script = jvm->Create("com.tamsel.testhost.HostScript");
    script->CallVoid("clear");
    for (const auto& [method, answer] : Answers()) {
        switch (answer.type()) {
            case Java::JavaType::String: script->CallVoid("answer", method, answer.AsString()); break;
            case Java::JavaType::Int: script->CallVoid("answerInt", method, answer.AsInt()); break;
            case Java::JavaType::Float: script->CallVoid("answerFloat", method, answer.AsFloat()); break;
            default: script->CallVoid("answerBoolean", method, answer.AsBoolean()); break;
        }
    }
    auto driver = jvm->Create("com.tamsel.testhost.ListenerDriver");
    return {jvm,
            [driver](const std::vector<Callback>& callbacks) {
                std::string script;  // one line a call: the method and its arguments, tab-separated
                for (const auto& [method, args] : callbacks) {
                    script += method;
                    for (const auto& arg : args)
                        script += "\t" + (arg.type() == Java::JavaType::String ? *arg.AsString() : arg.Text());
                    script += "\n";
                }
                driver->CallString("fireRegistered", script);
            },
            [script](std::ostream& out) {
                std::istringstream lines(script->CallString("calls").value_or(""));
                for (std::string line; std::getline(lines, line);)
                    out << "Java host recorded: " << line.substr(line.find('\t') + 1) << "\n";
            }};
}

const Tamsel::Host::DemoStep kBridge{
    "host bridge", 30, [](Tamsel::Host::DemoContext& ctx) {
        DemoHost host = ctx.jvm ? Jvm() : InProcess(ctx.out);
        ctx.out << "host bridge: " << host.bridge->name() << "\n";
        Java::HostBridge::SetCurrent(host.bridge);
        auto& dispatcher = Java::MainThreadDispatcher::Instance();
        dispatcher.Attach();

        // The network manager's part: the receiver of the host's callbacks and the host call
        // channel, which hands the host the receiver's listener.
        static DemoNetMgr netMgr;
        static std::ostream* out = &ctx.out;
        CallNativeChannel& channel = netMgr.channel();
        // Until the localisation service sets it, the language switch shows what it is given.
        CallNativeEnvChannel::I18NChangeLang = [](const std::string& lang) {
            *out << "main loop: the text language switches to " << lang << "\n";
        };
        Common::EventCenter::AddListener(
            GameEventDefine::OnConnectStatusChanged,
            Common::Delegate<TamselCallInfo::ConnectStatus>([](TamselCallInfo::ConnectStatus s) {
                *out << "main loop: OnConnectStatusChanged " << static_cast<int>(s) << "\n";
            }));
        Common::EventCenter::AddListener(
            GameEventDefine::OnUserMuteAudio, Common::Delegate<int64_t, bool>([](int64_t uid, bool mute) {
                *out << "main loop: OnUserMuteAudio " << uid << (mute ? " muted" : " unmuted") << "\n";
            }));
        Common::EventCenter::AddListener(tamsel::EPktType::kTGiftEvent,
                                         Common::Delegate<std::shared_ptr<tamsel::TarsStruct>>(
                                             [](const std::shared_ptr<tamsel::TarsStruct>& record) {
                                                 *out << "main loop: pushed " << record->Info()->name << " "
                                                      << tamsel::tars::ToJson(*record) << "\n";
                                             }));

        channel.RegisterProxy();
        const auto configs = channel.GetSceneConfigs("");
        ctx.out << "gateway address from the scene configurations: "
                << configs.at(TamselCallInfo::kSceneConfigsKey_HttpUrl) << "\n";
        const std::string user = tamsel::tars::ToJson(*channel.GetUserId());
        ctx.out << "user id: " << user << "\n";
        const auto room = channel.GetCurLiveRoom();
        ctx.out << "current room: " << (room ? tamsel::tars::ToJson(*room) : "none") << "\n";
        channel.ShowToast("Welcome", TamselCallInfo::Gravity::Top);
        channel.ShowCommonAlert({"Download", "12 MB of content", "Later", "OK", 0});
        channel.OnEvent("demo_start", StringMap{{"step", "host bridge"}});
        channel.OpenCommonPage(StringMap{{TamselCallInfo::kOpenPageConfigsKey_Type, "8"}});
        const int32_t reachability = channel.IsNetworkReachabilityStatus();
        const float volume = channel.GetAudioOutputVol();
        const bool stopped = channel.StopDetect();
        ctx.out << "network reachability " << reachability << ", audio output volume " << volume << ", stop detect "
                << (stopped ? "true" : "false") << "\n";

        auto& env = CallNativeEnvChannel::Instance();
        const std::string channelEnv = env.GetChannelEnv();
        const bool test = env.IsTestEnv();
        const std::string lang = env.GetLangEnv();
        std::string offered;
        for (const auto& l : env.GetSupportedLangs()) offered += " " + l;
        ctx.out << "environment: channel " << channelEnv << ", test " << (test ? "true" : "false") << ", language "
                << lang << ", offered" << offered << "\n";

        // One log line through the forwarder, as the network manager will install it.
        auto previous = std::exchange(UnityLogHelper::nativeLogCallback, HostLogForwarder(channel));
        UnityLogHelper::Info("BridgeDemo", "this line reaches the host through onUnityLog");
        UnityLogHelper::nativeLogCallback = previous;

        // A long-connection request leaves as a frame; the host pushes a gift event back.
        tamsel::TSendIMMessageReq message;
        message.toUid(10002);
        const auto frame = TamselPackConvter::Wrap(message);
        ctx.out << "frame of TSendIMMessageReq: " << tamsel::tars::ToHex(frame) << "\n";
        channel.OnSendWsMessage(frame);
        host.callBack(Callbacks());
        if (host.printRecorded) host.printRecorded(ctx.out);
        ctx.out << "set up: " << dispatcher.PendingCount() << " host callbacks wait for the main loop\n";
    }};

}  // namespace
