// The constants, enumerations and small JSON records of the host calls and callbacks.
// The key constants' values equal their names; the enumerations travel to and from the host
// as plain ints.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Tamsel {

struct TamselCallInfo {
    // Scene configurations (GetSceneConfigs).
    static constexpr const char* kSceneConfigsKey_friendTalk_uid = "kSceneConfigsKey_friendTalk_uid";
    static constexpr const char* kSceneConfigsKey_uid = "kSceneConfigsKey_uid";
    static constexpr const char* kSceneConfigsKey_WebUrl = "kSceneConfigsKey_WebUrl";
    static constexpr const char* kSceneConfigsKey_HttpUrl = "kSceneConfigsKey_HttpUrl";
    static constexpr const char* kSceneConfigsKey_HtmlDirectory = "kSceneConfigsKey_HtmlDirectory";
    // The JSON configuration of the showRoleInfo callback.
    static constexpr const char* kShowRoleInfoConfigsKey_Uid = "kShowRoleInfoConfigsKey_Uid";
    static constexpr const char* kShowRoleInfoConfigsKey_Show = "kShowRoleInfoConfigsKey_Show";
    static constexpr const char* kShowRoleInfoConfigsKey_BgColor = "kShowRoleInfoConfigsKey_BgColor";
    static constexpr const char* kShowRoleInfoConfigsKey_Type = "kShowRoleInfoConfigsKey_Type";
    static constexpr const char* kDiyRoleConfigsKey_AvatarId = "kDiyRoleConfigsKey_AvatarId";
    // The map of openCommonPage.
    static constexpr const char* kOpenPageConfigsKey_Type = "kOpenPageConfigsKey_Type";
    static constexpr const char* kOpenPageConfigsKey_Userbase = "kOpenPageConfigsKey_Userbase";
    static constexpr const char* kOpenPageConfigsKey_Uid = "kOpenPageConfigsKey_Uid";
    static constexpr const char* kOpenPageConfigsKey_RoomId = "kOpenPageConfigsKey_RoomId";
    static constexpr const char* kOpenPageConfigsKey_Url = "kOpenPageConfigsKey_Url";
    static constexpr const char* kOpenPageConfigsKey_IMMsgId = "kOpenPageConfigsKey_IMMsgId";
    static constexpr const char* kOpenPageConfigsKey_Data = "kOpenPageConfigsKey_Data";

    // The argument of onUnityOpenAction.
    enum class ACTION : int32_t {
        SHOW_INPUT_DIALOG = 1,
        SHOW_CHAT_TAB_NATIVE_UI = 2,
        HIDE_CHAT_TAB_NATIVE_UI = 3,
        START_LOADING = 4,
        END_LOADING = 5,
        FINISH_CUR_PAGE = 6,
        UNITY_LOAD_END = 7,
        SHOW_MUSIC_PANEL = 8,
        QUIT_APP = 9,
        PUSH_TO_PUBLIC_STATUS = 10,
        SHOW_IM_NATIVE_UI = 11,
        HIDE_IM_NATIVE_UI = 12,
        USER_INFO_CHANGE = 13,
        USER_BALANCE_CHANGE = 14,
    };
    // Where a toast shows.
    enum class Gravity : int32_t { Center = 1, Top = 2 };
    // The long connection's state (callback onConnectStatus).
    enum class ConnectStatus : int32_t {
        IDLE = 1,
        CONNECTING = 2,
        OPEN = 3,
        READY = 4,
        CLOSING = 5,
        CLOSED = 6,
        CANCELED = 7
    };
    enum class NetworkReachabilityStatus : int32_t {
        AFNetworkReachabilityStatusUnknown = -1,
        AFNetworkReachabilityStatusNotReachable = 0,
        AFNetworkReachabilityStatusReachableViaWWAN = 1,
        AFNetworkReachabilityStatusReachableViaWiFi = 2,
    };
    // The first argument of openSharePanel.
    enum class ShareSource : int32_t { ShareSourceTakePicture = 1, U3DSave2Photo = 2, U3DSaveMovie2Photo = 3 };
    // The argument of the callback captureFrame.
    enum class CaptureFrameType : int32_t { LiveParty = 1, RoleInfo = 2, RoleStatus = 3 };
    // The kinds of role-info page.
    enum class RoleInfoType : int32_t {
        RoleInfoTypeDefault = 1,
        RoleInfoTypePersonalPage = 2,
        RoleInfoTypeEditStatusPage = 3,
        RoleInfoTypeFriendTalkPage = 4,
    };
    // What a numeric scene name of onLoadSceneAsync means.
    enum class NativeOpenAction : int32_t { Exit = -1, TakePhoto = 0 };
    // The value of kOpenPageConfigsKey_Type, as decimal text.
    enum class PageType : int32_t {
        PageTypeRole = 0,
        PageTypeChat = 1,
        PageTypeUserCenter = 2,
        PageTypeLiveRoom = 3,
        PageTypeApplyRelation = 4,
        PageTypeWeb = 5,
        PageTypeGiftGiving = 6,
        PageTypePublishVideo = 7,
        PageTypePayCharge = 8,
        PageTypeUgc = 9,
    };

    // An alert of the host (showCommonAlert); its type comes back with commonAlertClickEvent.
    struct CommonAlertInfo {
        enum class AlertType : int32_t {
            DownloadTip = 0,
            LoadingSceneTip = 1,
            LoadUserCenter = 2,
            LoadFriendCenter = 3,
            LoadFrientTalk = 4,
            LoadFashion = 5,
        };
        std::optional<std::string> title;
        std::optional<std::string> content;
        std::optional<std::string> cancel;
        std::optional<std::string> confirm;
        int32_t type = 0;  // an AlertType

        // {"title":...,"content":...,"cancel":...,"confirm":...,"type":N}; a text not set is null.
        std::string ToJson() const;
    };

    struct AudioVolumeInfo {
        int32_t uid = 0;
        int32_t volume = 0;
    };
    // The volumes of onAudioVolumeIndication.
    struct AudioVolumeInfos {
        std::vector<AudioVolumeInfo> audioVolumeInfos;

        // Reads {"audioVolumeInfos":[{"uid":1,"volume":2}]}; members it lacks keep their
        // values (a list left out stays empty). Throws tars::JsonError for text that is not
        // JSON or members of the wrong kind.
        static AudioVolumeInfos FromJson(std::string_view text);
    };

    // One local music file of the JSON list of onMusicsLoaded.
    struct MusicItem {
        std::optional<std::string> id;
        std::optional<std::string> name;
        std::optional<std::string> path;
        int32_t size = 0;

        std::string ToJson() const;
        // A JSON list of items; throws tars::JsonError.
        static std::vector<MusicItem> ListFromJson(std::string_view text);
    };
};

}  // namespace Tamsel
