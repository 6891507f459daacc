/*
 * Translates script requests into calls on one host channel, which channel() looks up once and
 * keeps. Page requests build an ordered map with Page and send it through Open; configuration
 * reads go through Config, and numeric ones on through ConfigLong, which turns missing or
 * malformed text into a logged error and 0. The remaining helpers pass their arguments on with
 * little or no change. Nothing here locks, so the shared channel pointer relies on every call
 * coming from the main thread.
 */
#include "bridge/NetDataUtil.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "bridge/NetMgr.h"
#include "bridge/UserNetData.h"
#include "core/log/UnityLogHelper.h"
#include "core/time/TimeTools.h"
#include "platform/host/Base64.h"
#include "platform/tars/TarsStruct.h"

namespace Tamsel {

namespace {

using ACTION = TamselCallInfo::ACTION;
using Common::UnityLogHelper;

std::string Number(int64_t value) { return std::to_string(value); }

// A page map: the page type first, then the members given.
StringMap Page(TamselCallInfo::PageType type, std::initializer_list<std::pair<const char*, std::string>> members) {
    // StringMap keeps insertion order, so writing the type before the loop is what puts it first
    // in the JSON.
    StringMap page;
    page[TamselCallInfo::kOpenPageConfigsKey_Type] = Number(static_cast<int32_t>(type));
    for (const auto& [key, value] : members) page[key] = value;
    return page;
}

void Open(const StringMap& page) { NetDataUtil::channel().OpenCommonPage(page); }

// A missing record becomes the text "null", so the page map still carries the key.
template <class T>
std::string JsonOf(const std::shared_ptr<const T>& record) {
    return record ? tamsel::tars::ToJson(*record) : "null";
}

// A whole decimal 64-bit number, with an optional sign and surrounding white space.
std::optional<int64_t> ReadLong(std::string_view text) {
    // Accepts the space and the control characters from tab to carriage return, without depending
    // on the locale.
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    // from_chars takes a leading minus but not a plus, so the plus is removed by hand.
    const bool plus = !text.empty() && text.front() == '+';
    if (plus) text.remove_prefix(1);
    // Without the second test "+-5" would lose its plus and be read as -5.
    if (text.empty() || (plus && text.front() == '-')) return std::nullopt;
    int64_t value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    // Rejects overflow through the error code and trailing characters through the end pointer: "
    // +42 " gives 42, "12x" gives nothing.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// Asks the host for the scene's whole configuration on every call, so a value is as fresh as the
// host's answer. A missing key gives none, which differs from a key present with empty text.
std::optional<std::string> Config(const std::string& sceneName, const char* key) {
    const StringMap configs = NetDataUtil::channel().GetSceneConfigs(sceneName);
    const auto it = configs.find(key);
    if (it == configs.end()) return std::nullopt;
    return it->second;
}

// A configured "0" also returns 0 but logs nothing, so the caller cannot tell it from a failure by
// the result alone.
int64_t ConfigLong(const std::string& sceneName, const char* key, const char* error) {
    const auto value = Config(sceneName, key);
    const auto number = value ? ReadLong(*value) : std::nullopt;
    if (!number) {
        UnityLogHelper::Error(error);
        return 0;
    }
    return *number;
}

}  // namespace

ICallNativeChannel& NetDataUtil::channel() {
    // The pointer is never refreshed once set, so the channel must live as long as these helpers
    // are used. A channel stored in _channel before the first call is used as it stands, and the
    // network manager is then not asked.
    if (!_channel) _channel = &NetMgr::Instance().GetNativeCaller();
    return *_channel;
}

void NetDataUtil::ShowNativeFriendWindow(bool isShow) {
    // Showing and hiding are two separate actions; the host gets no flag.
    channel().OnOpenAction(isShow ? ACTION::SHOW_CHAT_TAB_NATIVE_UI : ACTION::HIDE_CHAT_TAB_NATIVE_UI);
}
void NetDataUtil::FinishCurPage() { channel().OnOpenAction(ACTION::FINISH_CUR_PAGE); }
void NetDataUtil::UnityLoadEnd() { channel().OnOpenAction(ACTION::UNITY_LOAD_END); }
void NetDataUtil::UserInfoChange() { channel().OnOpenAction(ACTION::USER_INFO_CHANGE); }
void NetDataUtil::UserBalanceChange() { channel().OnOpenAction(ACTION::USER_BALANCE_CHANGE); }
void NetDataUtil::IssueState() { channel().OnOpenAction(ACTION::PUSH_TO_PUBLIC_STATUS); }
void NetDataUtil::ShowIMNativeUI(bool isShow) {
    channel().OnOpenAction(isShow ? ACTION::SHOW_IM_NATIVE_UI : ACTION::HIDE_IM_NATIVE_UI);
}

void NetDataUtil::OpenFriendTalk(const std::shared_ptr<const tamsel::UserBase>& userBase) {
    // The JSON is built once, so the log line and the page carry the same text.
    const std::string json = JsonOf(userBase);
    UnityLogHelper::Info(json);
    Open(Page(PageType::PageTypeLiveRoom, {{TamselCallInfo::kOpenPageConfigsKey_Userbase, json}}));
}

void NetDataUtil::OpenFriendUserCenter(int64_t uid) {
    Open(Page(PageType::PageTypeUserCenter, {{TamselCallInfo::kOpenPageConfigsKey_Uid, Number(uid)}}));
}

void NetDataUtil::OpenAudioRoome(int64_t roomId, int64_t msgId) {
    StringMap params;
    params["userid"] = Number(UserNetData::uid());
    params["time"] = NowText();
    // The report is a synchronous host call made before the page opens, so an exception from it
    // would keep the page from opening.
    ReportEventTracking("user_click_chatroom_friend", params);
    Open(Page(PageType::PageTypeLiveRoom, {{TamselCallInfo::kOpenPageConfigsKey_RoomId, Number(roomId)},
                                           {TamselCallInfo::kOpenPageConfigsKey_IMMsgId, Number(msgId)}}));
}

void NetDataUtil::OpenCommonPage(PageType pageType, const std::shared_ptr<const tamsel::UserBase>& userBase) {
    // Unlike OpenFriendTalk, the caller picks the page type and nothing is logged.
    Open(Page(pageType, {{TamselCallInfo::kOpenPageConfigsKey_Userbase, JsonOf(userBase)}}));
}

// With no members the map holds the page type alone.
void NetDataUtil::OpenRechargePage() { Open(Page(PageType::PageTypePayCharge, {})); }

void NetDataUtil::OpenGivePage(const std::shared_ptr<const tamsel::GoodsSku>& goodsSku) {
    Open(Page(PageType::PageTypeGiftGiving, {{TamselCallInfo::kOpenPageConfigsKey_Data, JsonOf(goodsSku)}}));
}

void NetDataUtil::OpenApplyRelationPage(int64_t applyUid) {
    Open(Page(PageType::PageTypeApplyRelation, {{TamselCallInfo::kOpenPageConfigsKey_Uid, Number(applyUid)}}));
}

void NetDataUtil::OpenWebPage(const std::string& url) {
    const auto base = Config("", TamselCallInfo::kSceneConfigsKey_WebUrl);
    if (!base) return;
    // No separator is added, so the path must bring its own leading slash, as the one in
    // OpenChickInfoPage does.
    Open(Page(PageType::PageTypeWeb, {{TamselCallInfo::kOpenPageConfigsKey_Url, *base + url}}));
}

void NetDataUtil::OpenChickInfoPage(int64_t uid) { OpenWebPage("/activity/#/upgradeSystem?uid=" + Number(uid)); }

void NetDataUtil::ReportEventTracking(const std::string& eventId, const std::optional<StringMap>& eventParams) {
    channel().OnEvent(eventId, eventParams);
}

int64_t NetDataUtil::GetTalkFriendUid(const std::string& sceneName) {
    return ConfigLong(sceneName, TamselCallInfo::kSceneConfigsKey_friendTalk_uid, "Get friend talk uid error.");
}

int64_t NetDataUtil::GetRelationUid() {
    // The scene name is fixed here, whereas GetTalkFriendUid lets the caller choose the scene.
    return ConfigLong("friend", TamselCallInfo::kSceneConfigsKey_uid, "Get relation uid error.");
}

std::string NetDataUtil::GetUserCardWebUrl() {
    const auto url = Config("usercard", TamselCallInfo::kSceneConfigsKey_WebUrl);
    // Only a missing key logs the error; an address configured as empty text is returned as "" in
    // silence.
    if (!url) {
        UnityLogHelper::Error("ERROR::NetDataUtil::GetUserCardWebUrl cant find url.");
        return "";
    }
    return *url;
}

void NetDataUtil::ShowToast(const std::string& msg, Gravity gravity, const std::optional<std::string>& subMsg) {
    // The presence of the optional decides, not its content, so an empty second text still picks
    // the two-text call.
    if (subMsg) {
        channel().ShowToast(msg, *subMsg, gravity);
    } else {
        channel().ShowToast(msg, gravity);
    }
}

void NetDataUtil::ShowCommonAlertInfo(const std::optional<std::string>& tile, const std::optional<std::string>& content,
                                      const std::optional<std::string>& confirm,
                                      const std::optional<std::string>& cancle, int32_t type) {
    // Filled field by field because the four texts share one type: swapping confirm and cancel by
    // position would compile without complaint.
    TamselCallInfo::CommonAlertInfo info;
    info.title = tile;
    info.content = content;
    info.cancel = cancle;
    info.confirm = confirm;
    info.type = type;
    channel().ShowCommonAlert(info);
}

void NetDataUtil::SendFrameToNative(std::span<const uint8_t> frame) {
    // The channel takes the frame as a string, so the raw bytes are encoded first.
    channel().OnCaptureFrameCallback(Base64::Encode(frame));
}

bool NetDataUtil::CheckNetStatus() {
    // The function is tested before it is called, since calling an empty std::function throws.
    // When it reports offline, the host is not asked at all.
    if (AppSettingsOfflineDebug && AppSettingsOfflineDebug()) return true;
    const int32_t status = channel().IsNetworkReachabilityStatus();
    using Status = TamselCallInfo::NetworkReachabilityStatus;
    // Any status number other than these two counts as no connection, including values the enum
    // does not know.
    return status == static_cast<int32_t>(Status::AFNetworkReachabilityStatusReachableViaWWAN) ||
           status == static_cast<int32_t>(Status::AFNetworkReachabilityStatusReachableViaWiFi);
}

bool NetDataUtil::GetAudioPermisson() { return channel().GetAudioPermission(); }
float NetDataUtil::GetAudioOutputVol() { return channel().GetAudioOutputVol(); }
std::string NetDataUtil::GenerateQRCode(const std::string& url, int32_t width, int32_t height) {
    return channel().GenerateQRCode(url, width, height);
}
void NetDataUtil::ShowInviteFriend(bool show) { channel().ShowInviteFriend(show); }
void NetDataUtil::ShowRecommendUsers(bool show) { channel().ShowRecommendUsers(show); }

std::string NetDataUtil::NowText() {
    const Common::DateTime now = Common::TimeTools::Now();
    char text[32];
    // The month comes before the day, and zero padding keeps the usual text at 19 characters, well
    // within the buffer; snprintf would cut anything longer.
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", now.Month(), now.Day(), now.Year(), now.Hour(),
                  now.Minute(), now.Second());
    return text;
}

}  // namespace Tamsel
