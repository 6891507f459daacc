// Demo of the host bridge: the module makes its network manager, whose host calls are answered
// by a scripted host app, through the in-process host (each call printed as the host object
// receives it) or, with --jvm, through JNI by the Java test host in a JVM started in this
// process (the calls printed as the Java side recorded them). The host then calls the module's
// listener back from a thread of its own; the calls arrive on the main loop in the first frame.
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
#include "bridge/NetMgr.h"
#include "bridge/TamselNetConfig.h"
#include "bridge/TamselPackConvter.h"
#include "core/events/EventCenter.h"
#include "core/log/UnityLogHelper.h"
#include "host/DemoStep.h"
#include "platform/host/Base64.h"
#include "platform/host/InProcessHost.h"
#include "platform/host/MainThreadDispatcher.h"
#include "platform/host/jni/JniBridge.h"
#include "platform/tars/TarsStruct.h"
#include "protocol/longconn/Events.h"

namespace {

using namespace Tamsel;
using Java::JavaValue;
using Common::UnityLogHelper;

template <class T>
std::string Base64Of(const T& record) {
    return Base64::Encode(tamsel::tars::EncodeBare(record));
}

// What the demo's host app answers, by method name; its gateway is the demo's loopback gateway
// when there is one.
std::vector<std::pair<std::string, JavaValue>> Answers(const std::string& gatewayUrl) {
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
        {"getSceneConfigs",
         JavaValue::String(TextMapJson({{TamselCallInfo::kSceneConfigsKey_HttpUrl,
                                         gatewayUrl.empty() ? "https://127.0.0.1:8443/tup" : gatewayUrl},
                                        {TamselCallInfo::kSceneConfigsKey_WebUrl, "https://127.0.0.1:8443/web"}}))},
        {"getUserId", JavaValue::String(Base64Of(user))},
        {"getPlenthId", JavaValue::String(Base64Of(sender))},
        {"getLiveRoom", JavaValue::String(Base64Of(room))},
        {"isNetworkReachabilityStatus", JavaValue::Int(2)},
        {"getAudioOutputVol", JavaValue::Float(0.8f)},
        {"isTest", JavaValue::Boolean(true)},
        {"getChannelEnv", JavaValue::String("Demo")},
        {"getLangEnv", JavaValue::Int(1028)},
        {"getSupportedLangs", JavaValue::String("[4,1028,1033]")},
        {"startDetect", JavaValue::Boolean(true)},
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

// The host app's side: its scripted answers, its way of calling the listener back from a
// thread of its own (and waiting for that thread), and the String arguments it received.
struct DemoHost {
    std::shared_ptr<Java::HostBridge> bridge;
    std::function<void(const std::vector<Callback>&)> callBack;
    std::function<void(std::ostream&)> printRecorded;  // JVM: the calls as Java recorded them
    std::function<std::vector<std::string>(const std::string& method)> received;
    std::function<void(const std::string& method, const std::string& text)> callListener = {};
};

// "  [level 3: Info]" after an onUnityLog call ("onUnityLog(int 3, String ...)"): the name of
// the level the host receives as a number.
std::string LevelNote(const std::string& callText) {
    static const char* const kNames[] = {"Verbose", "Debug", "Info", "Warn", "Error", "Exception"};
    const std::string start = "onUnityLog(int ";
    if (callText.rfind(start, 0) != 0 || callText.size() < start.size() + 2) return {};
    const char digit = callText[start.size()];
    if (digit < '1' || digit > '6' || callText[start.size() + 1] != ',') return {};
    return "  [level " + std::string(1, digit) + ": " + kNames[digit - '1'] + "]";
}

DemoHost InProcess(std::ostream& out, const std::string& gatewayUrl) {
    auto host = std::make_shared<Java::InProcessHost>();
    for (const char* className : {CallNativeChannel::kHostClass, CallNativeEnvChannel::kHostClass}) {
        auto object = std::make_shared<Java::ScriptedObject>(className);
        for (const auto& [method, answer] : Answers(gatewayUrl)) object->Answer(method, answer);
        object->OnCall([&out](const Java::RecordedCall& call, const JavaValue& answer) {
            out << "host call: " << call.text << (answer.type() == Java::JavaType::Void ? "" : " -> " + answer.Text())
                << LevelNote(call.text) << "\n";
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
            nullptr,
            [channelObject](const std::string& method) {
                std::vector<std::string> texts;
                for (const auto& call : channelObject->Calls()) {
                    if (call.method == method && !call.args.empty() && call.args[0].type() == Java::JavaType::String)
                        texts.push_back(call.args[0].AsString().value_or(""));
                }
                return texts;
            },
            [channelObject](const std::string& method, const std::string& text) {
                for (const auto& call : channelObject->Calls()) {
                    if (call.method != "onRegisterAndroidJavaProxy") continue;
                    std::static_pointer_cast<Java::InProcessProxy>(call.args[0].AsObject())
                        ->Invoke(method, {JavaValue::String(text)});
                    return;
                }
            }};
}

DemoHost Jvm(const std::string& gatewayUrl) {
    auto jvm = Java::JniBridge::Start({{Java::JniBridge::TestHostJar()}, {}});
    auto script = jvm->Create("com.tamsel.testhost.HostScript");
    script->CallVoid("clear");
    for (const auto& [method, answer] : Answers(gatewayUrl)) {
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
                for (std::string line; std::getline(lines, line);) {
                    const std::string call = line.substr(line.find('\t') + 1);
                    out << "Java host recorded: " << call << LevelNote(call) << "\n";
                }
            },
            [script](const std::string& method) {
                // Lines of "signature<TAB>method(String \"text\")"; the texts here need no unescaping.
                std::vector<std::string> texts;
                std::istringstream lines(script->CallString("calls").value_or(""));
                const std::string start = "\t" + method + "(String \"";
                for (std::string line; std::getline(lines, line);) {
                    const size_t at = line.find(start);
                    if (at == std::string::npos) continue;
                    const size_t from = at + start.size();
                    texts.push_back(line.substr(from, line.find('"', from) - from));
                }
                return texts;
            }};
}

const Tamsel::Host::DemoStep kBridge{
    "host bridge", 30, [](Tamsel::Host::DemoContext& ctx) {
        DemoHost host = ctx.jvm ? Jvm(ctx.gatewayUrl) : InProcess(ctx.out, ctx.gatewayUrl);
        ctx.out << "host bridge: " << host.bridge->name() << "\n";
        Java::HostBridge::SetCurrent(host.bridge);
        ctx.hostStrings = host.received;
        ctx.callListener = host.callListener;
        ctx.callBack = [callBack = host.callBack](const std::string& method, const std::string& text) {
            callBack({{method, {JavaValue::String(text)}}});
        };
        auto& dispatcher = Java::MainThreadDispatcher::Instance();

        // The network manager: it makes the receiver of the host's callbacks and the host call
        // channel, announces the packet numbers, hands the host the receiver's listener, asks for
        // the gateway address and from then on forwards log lines and exceptions to the host.
        static std::ostream* out = &ctx.out;
        ctx.out << "making the network manager\n";
        NetMgr& netMgr = NetMgr::Instance();
        ctx.out << "network manager made; gateway " << netMgr.httpChannel().url << "\n";
        ICallNativeChannel& channel = netMgr.GetNativeCaller();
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

        UnityLogHelper::Info("BridgeDemo", "this line reaches the host through onUnityLog");

        // The host pushes a gift event, among its other callbacks.
        host.callBack(Callbacks());
        if (host.printRecorded) host.printRecorded(ctx.out);
        ctx.out << "set up: " << dispatcher.PendingCount() << " host callbacks wait for the main loop\n";
    }};

}  // namespace
