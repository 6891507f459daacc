// The event ids under which the host's news reach the module and its scripts. Each area
// counts up by one from its base.
#pragma once

namespace Tamsel {

// Numbers the events in separate ranges, so that one integer tells both the area and the event and
// ids of different areas cannot meet. The bases here feed the enums below, whose members take
// their values from their position alone. Inserting or removing a member in the middle therefore
// shifts every later id of that enum, and the static_asserts at the end stop the build when a
// checked id has moved.
struct EventDefine {
    static constexpr int GameEvent = 99902000;
    static constexpr int FriendTalkEvent = 99905000;
    static constexpr int UserCenterEvent = 99906000;
    static constexpr int ReceiveNativeKeyboardInput = 99990000;  // raised by onTextChanged
};

// The enum is unscoped so its members convert to int without a cast, while the struct around it
// still makes callers write the prefix. The first member takes the base itself: OnNetError is
// 99902000 and OnNetConnectSucceed 99902001.
struct GameEventDefine {
    enum : int {
        OnNetError = EventDefine::GameEvent,
        OnNetConnectSucceed,
        OnNetConnectFailed,
        OnNetDisconnect,
        OnNetReconnect,
        OnGameUpdateResCompleted,
        OnGameLanguageChanged,
        OnCurrentSelectedRoleChanged,
        OnSelectRole,
        OnRoleHandleGift,
        OnEnterMyRoom,
        OnRoomOwnerExitRoom,
        OnEnterUserCenter,
        OnExitUserCenter,
        OnRoleFashionCNDDataRsp,
        OnInitRoomCamera,
        OnEnterHomepage,
        OnExitHomepage,
        OnBuyGoodsRsp,
        OnEnterGame,
        OnUserMuteAudio,  // 99902020
        OnActiveSpeaker,
        OnAudioVolumeIndication,
        OnNativeOpenAction,
        OnFindSelfFocus,
        OnShowRoleInfo,
        OnSetPellixState,
        OnJoinRoom,
        OnUpdateRoom,
        OnLeaveRoom,
        OnCommonAlertClick,  // 99902030
        OnCaptureFrame,
        OnConnectStatusChanged,
        OnSetCameraState,
        OnNetworkReachabilityStatusChanged,
        OnPickImages,
        UpdateRoleAction,
        OnKeyboardHeightChanged,
        OnAIDetectRsp,
        OnLoadMusicsRsp,
        OnChargeSuccess,  // 99902040
        OnUserLogin,
        OnBuyVipSuccess,
        OnUserGoldsConsumed,
        OnAppLanguageChanged,  // 99902044
    };
};

// None occupies the base id, so the first real event is TalkAnim at 99905001.
struct FriendTalkEvent {
    enum : int {
        None = EventDefine::FriendTalkEvent,
        TalkAnim,
        IdleAnim,
        ImageAnim,
        PlayMP3,
        StopMP3,
        ShowTalkMic,
        AddNewFriend,  // 99905007, raised by onUserNewFriend
        UpdateRoomInfo,
        UpdateRoomCover,
        ShowBirthBlessEffect,
        ChangeScene,
        StopPlayMsg,
        UpdateRedpoint,
        ReceiveNewMsg,
        UpdateMessage,
        UpdateSliderValue,
        OpenPreviewImage,
        UpdateMsgCount,  // 99905018
    };
};

// Its None does not clash with the one in FriendTalkEvent, because each struct is its own scope.
struct UserCenterEvent {
    enum : int {
        None = EventDefine::UserCenterEvent,
        SetPellixState,  // 99906001, raised by setPellixState
        FeedChickPet,
        UpdateBubbleText,
    };
};

// Checks at several points narrow down where a shift began: if only the later ones fail, the
// change lies after the last one that holds.
static_assert(GameEventDefine::OnUserMuteAudio == 99902020 && GameEventDefine::OnCommonAlertClick == 99902030 &&
              GameEventDefine::OnChargeSuccess == 99902040 && GameEventDefine::OnAppLanguageChanged == 99902044);
static_assert(FriendTalkEvent::AddNewFriend == 99905007 && FriendTalkEvent::UpdateMsgCount == 99905018);
// UpdateBubbleText is the last member, so this also covers the whole length of the enum.
static_assert(UserCenterEvent::SetPellixState == 99906001 && UserCenterEvent::UpdateBubbleText == 99906003);

}  // namespace Tamsel
