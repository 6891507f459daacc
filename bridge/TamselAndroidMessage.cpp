/*
 * Turns a host call, given as a Java method name and a list of Java values, into a typed call on
 * the receiver. One table holds, for each name, the parameter types and a small function that
 * unpacks the values. Create gives the bridge a callback, and each call through it goes to Invoke,
 * which finds the name, checks the values against the table and only then runs the function. The
 * receiver is held as a bare pointer, so it must outlive the host object.
 */
#include "bridge/TamselAndroidMessage.h"

#include <stdexcept>
#include <unordered_map>

namespace Tamsel {

namespace {
using Java::JavaType;
using Java::JavaValue;
using Args = std::span<const JavaValue>;
using R = ITamselMessageChannel;

// One row of the table. The function reads a[0], a[1] without checks of its own, so the types must
// list exactly the values it reads, in the same order.
struct Method {
    std::vector<JavaType> types;
    // A plain function pointer, so the lambdas can capture nothing; the receiver comes in as an
    // argument and one table serves every proxy.
    void (*call)(R& r, Args a);
};

// The listener interface's methods, their Java parameter types and the receiver's method.
const std::unordered_map<std::string, Method>& Methods() {
    using T = JavaType;
    // Built on the first call and only read afterwards. The keys must match the Java names letter
    // for letter, and a name can have one row only, so overloads cannot be told apart here.
    static const std::unordered_map<std::string, Method> methods = {
        {"onCastPush", {{T::String}, [](R& r, Args a) { r.onCastPush(a[0].AsString()); }}},
        {"onUserMuteAudio",
         {{T::Int, T::Boolean}, [](R& r, Args a) { r.onUserMuteAudio(a[0].AsInt(), a[1].AsBoolean()); }}},
        {"onActiveSpeaker", {{T::Int}, [](R& r, Args a) { r.onActiveSpeaker(a[0].AsInt()); }}},
        {"onAudioVolumeIndication", {{T::String}, [](R& r, Args a) { r.onAudioVolumeIndication(a[0].AsString()); }}},
        {"onLoadSceneAsync", {{T::String}, [](R& r, Args a) { r.onLoadSceneAsync(a[0].AsString()); }}},
        {"findSelfFocus", {{T::Long}, [](R& r, Args a) { r.findSelfFocus(a[0].AsLong()); }}},
        {"showRoleInfo", {{T::String}, [](R& r, Args a) { r.showRoleInfo(a[0].AsString()); }}},
        {"setPellixState", {{T::String}, [](R& r, Args a) { r.setPellixState(a[0].AsString()); }}},
        {"onJoinRoom", {{T::String, T::Boolean}, [](R& r, Args a) { r.joinRoom(a[0].AsString(), a[1].AsBoolean()); }}},
        {"updateRoom", {{T::String}, [](R& r, Args a) { r.updateRoom(a[0].AsString()); }}},
        {"leaveRoom", {{}, [](R& r, Args) { r.leaveRoom(); }}},
        {"onTextChanged", {{T::String}, [](R& r, Args a) { r.onTextChanged(a[0].AsString()); }}},
        {"commonAlertClickEvent",
         {{T::Boolean, T::Int}, [](R& r, Args a) { r.commonAlertClickEvent(a[0].AsBoolean(), a[1].AsInt()); }}},
        {"captureFrame", {{T::Int}, [](R& r, Args a) { r.captureFrame(a[0].AsInt()); }}},
        {"onConnectStatus", {{T::Int}, [](R& r, Args a) { r.onConnectStatus(a[0].AsInt()); }}},
        {"onNetworkReachabilityStatusChanged",
         {{T::Int}, [](R& r, Args a) { r.onNetworkReachabilityStatusChanged(a[0].AsInt()); }}},
        {"setCameraState", {{T::Boolean}, [](R& r, Args a) { r.setCameraState(a[0].AsBoolean()); }}},
        {"onPickImages", {{T::String}, [](R& r, Args a) { r.onPickImages(a[0].AsString()); }}},
        {"updateRoleAction", {{}, [](R& r, Args) { r.updateRoleAction(); }}},
        {"onKeyboardHeightChanged", {{T::Float}, [](R& r, Args a) { r.onKeyboardHeightChanged(a[0].AsFloat()); }}},
        {"onUserNewFriend", {{T::Long}, [](R& r, Args a) { r.onUserNewFriend(a[0].AsLong()); }}},
        {"detectResult", {{T::String}, [](R& r, Args a) { r.detectResult(a[0].AsString()); }}},
        {"onMusicsLoaded", {{T::String}, [](R& r, Args a) { r.onMusicsLoaded(a[0].AsString()); }}},
        {"chargeSuccess", {{}, [](R& r, Args) { r.chargeSuccess(); }}},
        {"onUserLogin", {{}, [](R& r, Args) { r.onUserLogin(); }}},
        {"onBuyVipSuccess", {{}, [](R& r, Args) { r.onBuyVipSuccess(); }}},
        {"onUserGoldsConsumed", {{}, [](R& r, Args) { r.onUserGoldsConsumed(); }}},
        {"onAppLanguageChanged", {{T::Int}, [](R& r, Args a) { r.onAppLanguageChanged(a[0].AsInt()); }}},
    };
    return methods;
}
}  // namespace

std::shared_ptr<Java::HostProxy> TamselAndroidMessage::Proxy::Create(Java::HostBridge& bridge) const {
    // The callback keeps its own copy, so this Proxy may go away once Create returns; the copy
    // still points to the same receiver.
    const Proxy self = *this;
    return bridge.CreateProxy(kInterface, [self](const std::string& method, Args args) { self.Invoke(method, args); });
}

void TamselAndroidMessage::Proxy::Invoke(const std::string& method, Args args) const {
    const auto it = Methods().find(method);
    if (it == Methods().end()) throw Java::JavaException("java.lang.NoSuchMethodError", kInterface + ("." + method));
    const auto& types = it->second.types;
    // The count is compared first, which keeps types[i] in range. For onJoinRoom with (String,
    // Int) the counts agree at 2, i=0 fits, i=1 finds Int where Boolean is listed, and the call is
    // refused. A method without parameters skips the loop.
    bool fits = args.size() == types.size();
    for (size_t i = 0; fits && i < args.size(); ++i) fits = args[i].type() == types[i];
    if (!fits) {
        throw Java::JavaException("java.lang.IllegalArgumentException",
                                  "the arguments of " + method + " are of other types");
    }
    it->second.call(*receiver, args);
}

}  // namespace Tamsel
