// The scripts' helpers over the host call channel: each turns one request of the scripts
// (open a friend's user centre, show the recharge page, report a tracking event) into the
// host call with the right keys. Page maps go to openCommonPage with the page type first,
// numbers as decimal text and records as their JSON. Main thread only.
//
//   NetDataUtil::OpenFriendUserCenter(10002);   // openCommonPage {"kOpenPageConfigsKey_Type":"2", ...}
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "bridge/HostJson.h"
#include "bridge/ICallNativeChannel.h"
#include "bridge/TamselCallInfo.h"
#include "protocol/commerce/Goods.h"
#include "protocol/shared/User.h"

namespace Tamsel {

class NetDataUtil {
public:
    using Gravity = TamselCallInfo::Gravity;
    using PageType = TamselCallInfo::PageType;

    // Web paths of the membership page and of a room's ranking page (a room id follows).
    static inline std::string vipWeb = "/activity/#/kvip";
    static inline std::string rankWeb = "/activity/?fullscreen=1/#/room/charm/ranking?roomId=";

    // The host call channel; none until `channel()` first fills it from the network manager.
    static inline ICallNativeChannel* _channel = nullptr;
    // The network manager's host call channel; makes the network manager when there is none.
    static ICallNativeChannel& channel();

    // Whether the build runs offline for debugging (AppSettings.OfflineDebug). The
    // application entry sets it; until then the build is not offline.
    static inline std::function<bool()> AppSettingsOfflineDebug;

    // The state's id; 1 when there is no state.
    static int32_t GetPellixStateId(const std::shared_ptr<const tamsel::PellixState>& state) {
        return state ? state->id() : 1;
    }
    // The room's id; 0 when there is no status.
    static int64_t GetRoomId(const std::shared_ptr<const tamsel::URoomStatus>& roomStatus) {
        return roomStatus ? roomStatus->roomId() : 0;
    }

    static void ShowNativeFriendWindow(bool isShow);
    static void FinishCurPage();
    static void UnityLoadEnd();
    static void UserInfoChange();
    static void UserBalanceChange();
    static void IssueState();
    static void ShowIMNativeUI(bool isShow);

    // Logs the user record's JSON, then opens the page of type 3 with it.
    static void OpenFriendTalk(const std::shared_ptr<const tamsel::UserBase>& userBase);
    static void OpenFriendUserCenter(int64_t uid);
    // Reports the tracking event "user_click_chatroom_friend" first, then opens the room page.
    static void OpenAudioRoome(int64_t roomId, int64_t msgId);
    static void OpenCommonPage(PageType pageType, const std::shared_ptr<const tamsel::UserBase>& userBase);
    static void OpenRechargePage();
    static void OpenGivePage(const std::shared_ptr<const tamsel::GoodsSku>& goodsSku);
    static void OpenApplyRelationPage(int64_t applyUid);
    // The web base address of the scene "" followed directly by `url`; nothing (and no log
    // line) when the host names no web base address.
    static void OpenWebPage(const std::string& url);
    static void OpenChickInfoPage(int64_t uid);
    static void ReportEventTracking(const std::string& eventId, const std::optional<StringMap>& eventParams);

    // Scene configurations read as numbers or addresses; an error line and 0 or "" when the
    // value is missing or not a whole decimal number.
    static int64_t GetTalkFriendUid(const std::string& sceneName);
    static int64_t GetRelationUid();
    static std::string GetUserCardWebUrl();

    // The two-text toast when there is a message (also ""), else the one-text toast.
    static void ShowToast(const std::string& msg, Gravity gravity,
                          const std::optional<std::string>& subMsg = std::nullopt);
    // The alert {title, content, cancel, confirm, type}; the arguments come confirm first.
    static void ShowCommonAlertInfo(const std::optional<std::string>& tile, const std::optional<std::string>& content,
                                    const std::optional<std::string>& confirm, const std::optional<std::string>& cancle,
                                    int32_t type);
    // The bytes as base64 text.
    static void SendFrameToNative(std::span<const uint8_t> frame);
    // True offline, else when the host reports a mobile or Wi-Fi connection.
    static bool CheckNetStatus();

    static bool GetAudioPermisson();
    static float GetAudioOutputVol();
    static std::string GenerateQRCode(const std::string& url, int32_t width, int32_t height);
    static void ShowInviteFriend(bool show);
    static void ShowRecommendUsers(bool show);

    // The general date-and-time text of the tracking events: "MM/dd/yyyy HH:mm:ss" of the
    // local wall clock (TimeTools).
    static std::string NowText();
};

}  // namespace Tamsel
