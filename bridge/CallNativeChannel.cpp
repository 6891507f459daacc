/*
 * Carries the game's requests to the host application and brings its answers back. The host object
 * is obtained once, in the constructor, and may be null: calls without a result are then dropped,
 * and calls with one return an empty value or a fixed default. Arguments are first turned into
 * forms the host takes, such as enums into integers, bytes into base64, and maps and records into
 * JSON, and answers are decoded the opposite way. RegisterProxy opens the other direction by
 * giving the host a listener through which it can call the game.
 */
#include "bridge/CallNativeChannel.h"

#include <stdexcept>

#include "bridge/TamselAndroidMessage.h"
#include "bridge/TamselNetConfig.h"
#include "bridge/TamselPackConvter.h"
#include "core/log/UnityLogHelper.h"
#include "platform/engine/Console.h"
#include "platform/host/Base64.h"

namespace Tamsel {

namespace {
using Common::UnityLogHelper;

constexpr const char* kLogTag = "Unity";

// Scoped enums do not convert to integers implicitly, so enum arguments pass through here before
// they reach the host.
int32_t Number(auto value) { return static_cast<int32_t>(value); }

// A record the host answers as base64 of its bare encoding; a null answer is an error.
template <class T>
std::shared_ptr<T> RecordAnswer(const char* method, const std::optional<std::string>& text) {
    // Only null is caught here; an empty string goes on to Decode. The method name tells the
    // reader of the error which call failed, as in "getUserId answered null where a record was
    // expected".
    if (!text) throw std::invalid_argument(std::string(method) + " answered null where a record was expected");
    return TamselPackConvter::Decode<T>(*text);
}
}  // namespace

// Members are initialised in the order the class declares them, so bridge_ must stay declared
// before mUnityMessageChannel, whose initialiser reads it. The net manager is a plain pointer that
// is not owned: it may be null, and otherwise must outlive this channel.
CallNativeChannel::CallNativeChannel(INetMgr* netMgr)
    : mNetMgr(netMgr),
      bridge_(Java::HostBridge::Current()),
      mUnityMessageChannel(bridge_ ? bridge_->Create(kHostClass) : nullptr) {}

void CallNativeChannel::OnUnityLog(int logLevel, const std::string& tag, const std::string& log) {
    if (mUnityMessageChannel) mUnityMessageChannel->CallVoid("onUnityLog", logLevel, tag, log);
}

void CallNativeChannel::OnOpenAction(ACTION action) {
    if (mUnityMessageChannel) mUnityMessageChannel->CallVoid("onUnityOpenAction", Number(action));
}

// The bytes cross as text, which makes them a third longer: 300 bytes become 400 characters.
void CallNativeChannel::OnSendWsMessage(std::span<const uint8_t> data) {
    if (mUnityMessageChannel) mUnityMessageChannel->CallVoid("onUnityWssMessage", Base64::Encode(data));
}

void CallNativeChannel::OnEvent(const std::string& eventId, const std::optional<StringMap>& eventParams) {
    if (!mUnityMessageChannel) return;
    // A missing map and an empty one both become "", so the host cannot tell them apart.
    const std::string params = eventParams && !eventParams->empty() ? TextMapJson(*eventParams) : "";
    // This host method starts with a capital letter, unlike the others called here. The name is
    // looked up as text, so a change of case would not show up when compiling.
    mUnityMessageChannel->CallVoid("OnEvent", eventId, params);
}

void CallNativeChannel::RegCastProto(std::span<const int32_t> uris) {
    if (mUnityMessageChannel) mUnityMessageChannel->CallVoid("regCastProto", uris);
}

void CallNativeChannel::UnRegCastProto(std::span<const int32_t> uris) {
    if (mUnityMessageChannel) mUnityMessageChannel->CallVoid("unRegCastProto", uris);
}

// Without a host the caller gets an empty record and not null. With a host, a null answer throws,
// so callers need to be ready for an exception. GetPlenthId follows the same pattern.
std::shared_ptr<tamsel::UserId> CallNativeChannel::GetUserId() {
    if (!mUnityMessageChannel) return std::make_shared<tamsel::UserId>();
    return RecordAnswer<tamsel::UserId>("getUserId", mUnityMessageChannel->CallString("getUserId"));
}

std::shared_ptr<tamsel::PlenthId> CallNativeChannel::GetPlenthId() {
    if (!mUnityMessageChannel) return std::make_shared<tamsel::PlenthId>();
    return RecordAnswer<tamsel::PlenthId>("getPlenthId", mUnityMessageChannel->CallString("getPlenthId"));
}

std::shared_ptr<tamsel::UserBase> CallNativeChannel::GetUserBase() {
    // A temporary user held by the net manager wins over the host's answer, and is returned even
    // when there is no host. The host is asked only when the manager is absent or has none.
    if (mNetMgr) {
        if (auto temporary = mNetMgr->GetTemporaryUserBase()) return temporary;
    }
    if (!mUnityMessageChannel) return std::make_shared<tamsel::UserBase>();
    return RecordAnswer<tamsel::UserBase>("getUserBase", mUnityMessageChannel->CallString("getUserBase"));
}

void CallNativeChannel::SetLiveRoomUserSelected(int64_t uid) {
    if (mUnityMessageChannel) mUnityMessageChannel->CallVoid("setLiveRoomUserSelected", uid);
}

// Announces the packet ids of all known message classes first, then hands over the listener. The
// first step needs only the host, the second needs the net manager too.
void CallNativeChannel::RegisterProxy() {
    std::vector<int32_t> uris;
    for (const auto& entry : TamselNetConfig::UriClasses()) uris.push_back(entry.packet);
    RegCastProto(uris);
    // This check also guards the use of *bridge_ below: a host object exists only if there was a
    // bridge to create it.
    if (!mUnityMessageChannel || !mNetMgr) return;
    // Stored in the member before it is handed over, so this channel keeps a reference to it.
    // Calling RegisterProxy again replaces the earlier listener.
    listener_ = TamselAndroidMessage::Proxy(mNetMgr->GetCSharpRecvier()).Create(*bridge_);
    mUnityMessageChannel->CallVoid("onRegisterAndroidJavaProxy", listener_);
}

// An empty result can mean either that there is no host or that the host answered null.
std::string CallNativeChannel::GetSign() {
    if (!mUnityMessageChannel) return "";
    return mUnityMessageChannel->CallString("getSign").value_or("");
}

// Forwards with an empty message, so the host receives the same three arguments from both
// overloads.
void CallNativeChannel::ShowToast(const std::string& title, Gravity gravity) { ShowToast(title, "", gravity); }

void CallNativeChannel::ShowToast(const std::string& title, const std::string& message, Gravity gravity) {
    if (mUnityMessageChannel) mUnityMessageChannel->CallVoid("showToast", title, message, Number(gravity));
}

void CallNativeChannel::ShowCommonAlert(const CommonAlertInfo& info) {
    if (mUnityMessageChannel) mUnityMessageChannel->CallVoid("showCommonAlert", info.ToJson());
}

// Having no room is an ordinary answer here, unlike in GetUserId: no host, null and empty text all
// give nullptr, which callers must check for.
std::shared_ptr<tamsel::LiveRoom> CallNativeChannel::GetCurLiveRoom() {
    if (!mUnityMessageChannel) return nullptr;
    const auto text = mUnityMessageChannel->CallString("getLiveRoom");
    if (!text || text->empty()) return nullptr;
    return TamselPackConvter::Decode<tamsel::LiveRoom>(*text);
}

std::vector<std::shared_ptr<tamsel::SeatUser>> CallNativeChannel::GetOnSeatsByRoom() {
    if (!mUnityMessageChannel) return {};
    return ParseSeatList(mUnityMessageChannel->CallString("getOnSeatsByRoom").value_or(""));
}

StringMap CallNativeChannel::GetSceneConfigs(const std::string& sceneName) {
    if (!mUnityMessageChannel) return {};
    const std::string answer = mUnityMessageChannel->CallString("getSceneConfigs", sceneName).value_or("");
    // The raw answer is logged before it is parsed, so it is in the log even if parsing throws.
    Engine::Console::Log(answer);
    StringMap configs = ParseTextMap(answer);
    for (const auto& [key, value] : configs)
        UnityLogHelper::Debug(kLogTag, "getSceneConfigs ( " + key + " : " + value + ")");
    return configs;
}

bool CallNativeChannel::GetAudioPermission() {
    return mUnityMessageChannel ? mUnityMessageChannel->CallBoolean("getAudioPermission") : false;
}

// Without a host the result is -1, which a caller can tell apart from a volume of 0.
float CallNativeChannel::GetAudioOutputVol() {
    return mUnityMessageChannel ? mUnityMessageChannel->CallFloat("getAudioOutputVol") : -1.0f;
}

void CallNativeChannel::OnCaptureFrameCallback(const std::string& frame) {
    if (mUnityMessageChannel) mUnityMessageChannel->CallVoid("onCaptureFrameCallback", frame);
}

// Without a host the network counts as reachable over WiFi, so callers that test for a connection
// carry on. The host's number is returned as it is, with no check against the enum.
int32_t CallNativeChannel::IsNetworkReachabilityStatus() {
    return mUnityMessageChannel
               ? mUnityMessageChannel->CallInt("isNetworkReachabilityStatus")
               : Number(TamselCallInfo::NetworkReachabilityStatus::AFNetworkReachabilityStatusReachableViaWiFi);
}

// A null seat is sent as the JSON text "null", so the host receives parsable text in both cases.
void CallNativeChannel::HandleSeatState(const std::shared_ptr<const tamsel::SeatUser>& obj) {
    if (mUnityMessageChannel)
        mUnityMessageChannel->CallVoid("handleSeatState", obj ? tamsel::tars::ToJson(*obj) : "null");
}

// The host knows this call as getTypeIdxSeatMap, while the log line uses the name of this method.
// A null answer reaches ParseSeatMap as "".
SeatMap CallNativeChannel::GetSeatListByRoom() {
    if (!mUnityMessageChannel) return {};
    const std::string answer = mUnityMessageChannel->CallString("getTypeIdxSeatMap").value_or("");
    UnityLogHelper::Debug(kLogTag, "getSeatListByRoom: " + answer);
    return ParseSeatMap(answer);
}

void CallNativeChannel::PickImages(int32_t maxImageCount) {
    if (mUnityMessageChannel) mUnityMessageChannel->CallVoid("pickImages", maxImageCount);
}

void CallNativeChannel::OpenSharePanel(ShareSource source, const std::string& link, const std::string& imgFrame) {
    if (mUnityMessageChannel) mUnityMessageChannel->CallVoid("openSharePanel", Number(source), link, imgFrame);
}

void CallNativeChannel::OpenPublishImagePanel(const std::string& imgFrame) {
    if (mUnityMessageChannel) mUnityMessageChannel->CallVoid("openPublishImagePanel", imgFrame);
}

void CallNativeChannel::ShowRecommendUsers(bool show) {
    if (mUnityMessageChannel) mUnityMessageChannel->CallVoid("showRecommendUsers", show);
}

void CallNativeChannel::ShowInviteFriend(bool show) {
    if (mUnityMessageChannel) mUnityMessageChannel->CallVoid("showInviteFriend", show);
}

std::string CallNativeChannel::GenerateQRCode(const std::string& url, int32_t width, int32_t height) {
    if (!mUnityMessageChannel) return "";
    return mUnityMessageChannel->CallString("generateQRCode", url, width, height).value_or("");
}

// Unlike OnEvent, this passes an empty map through TextMapJson and does not replace it with "".
void CallNativeChannel::OpenCommonPage(const StringMap& configs) {
    if (mUnityMessageChannel) mUnityMessageChannel->CallVoid("openCommonPage", TextMapJson(configs));
}

void CallNativeChannel::Vibrate(float lastTime, float strength) {
    if (mUnityMessageChannel) mUnityMessageChannel->CallVoid("vibrate", lastTime, strength);
}

void CallNativeChannel::OnUnityInfo(const std::string& info) {
    if (mUnityMessageChannel) mUnityMessageChannel->CallVoid("onUnityInfo", info);
}

// Without a host this reports success, whereas the audio permission calls report false.
bool CallNativeChannel::StartDetect() {
    return mUnityMessageChannel ? mUnityMessageChannel->CallBoolean("startDetect") : true;
}

// Returns true whether or not a host was called, so the result says nothing about what the host
// did.
bool CallNativeChannel::StopDetect() {
    if (mUnityMessageChannel) mUnityMessageChannel->CallVoid("stopDetect");
    return true;
}

void CallNativeChannel::PickMusics() {}

void CallNativeChannel::LoadMusics() {
    if (mUnityMessageChannel) mUnityMessageChannel->CallVoid("loadMusics");
}

bool CallNativeChannel::GetAudioPermissionStatus() {
    return mUnityMessageChannel ? mUnityMessageChannel->CallBoolean("getAudioPermissionStatus") : false;
}

void CallNativeChannel::OpenRoleStatusConfirmPanel(const std::string& imgFrame) {
    if (mUnityMessageChannel) mUnityMessageChannel->CallVoid("openRoleStatusConfirmPanel", imgFrame);
}

// Arguments are matched by position, and the four integers share one type, so swapping two of them
// would still compile. No host and a null answer both give "".
std::string CallNativeChannel::Detect(const std::string& imgData, int32_t imageFormat, int32_t orientation,
                                      int32_t imageWidth, int32_t imageHeight) {
    if (!mUnityMessageChannel) return "";
    return mUnityMessageChannel->CallString("detect", imgData, imageFormat, orientation, imageWidth, imageHeight)
        .value_or("");
}

}  // namespace Tamsel
