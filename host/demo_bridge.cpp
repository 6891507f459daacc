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
#include "bridge/HostLogForwarder.h"
#include "core/log/UnityLogHelper.h"
#include "host/DemoStep.h"
#include "platform/host/Base64.h"
#include "platform/host/InProcessHost.h"
#include "platform/host/MainThreadDispatcher.h"
#include "platform/host/jni/JniBridge.h"
#include "platform/tars/TarsStruct.h"

namespace {

using namespace Tamsel;
using Java::JavaValue;
using Common::UnityLogHelper;

constexpr const char* kListener = "com.tamsel.app.unity.AndroidJavaProxyListener";

template <class T>
std::string Base64Of(const T& record) {
    return Base64::Encode(tamsel::tars::EncodeBare(record));
}

// What the demo's host app answers, by method name.
std::vector<std::pair<std::string, JavaValue>> Answers() {
    tamsel::UserId user;
    user.uid(10001);
    user.guid("demo-guid");
    tamsel::LiveRoom room;
    room.id(3001);
    room.name("Demo room");
    room.sceneId(2);
    return {
        {"getSceneConfigs", JavaValue::String(R"({"kSceneConfigsKey_HttpUrl":"https://127.0.0.1:8443/tup",)"
                                              R"("kSceneConfigsKey_WebUrl":"https://127.0.0.1:8443/web"})")},
        {"getUserId", JavaValue::String(Base64Of(user))},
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

std::vector<Callback> Callbacks() {
    return {{"onConnectStatus", {JavaValue::Int(4)}},
            {"onUserMuteAudio", {JavaValue::Int(5), JavaValue::Boolean(true)}},
            {"onAppLanguageChanged", {JavaValue::Int(1057)}},
            {"leaveRoom", {}}};
}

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

        // The listener the host calls back on its own threads: each call is posted to the main loop.
        static std::ostream* out = &ctx.out;
        static CallNativeChannel channel(nullptr);
        channel.SetListenerFactory([bridge = host.bridge, &dispatcher] {
            return bridge->CreateProxy(kListener,
                                       [&dispatcher](const std::string& method, std::span<const JavaValue> args) {
                                           const std::string call = Java::CallText(method, args);
                                           const bool hostThread = !dispatcher.IsMainThread();
                                           dispatcher.Post([call, hostThread] {
                                               *out << "main loop: the host called back " << call
                                                    << (hostThread ? " (from a host thread)" : "") << "\n";
                                           });
                                       });
        });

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

        host.callBack(Callbacks());
        if (host.printRecorded) host.printRecorded(ctx.out);
        ctx.out << "set up: " << dispatcher.PendingCount() << " host callbacks wait for the main loop\n";
    }};

}  // namespace
