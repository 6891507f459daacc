// The host bridge's script-facing pieces: Tamsel.TamselCallInfo with its key constants, its
// enumerations as tables of their members' values, and its records (CommonAlertInfo,
// AudioVolumeInfo, AudioVolumeInfos, MusicItem); the event ids of the host's news
// (Tamsel.GameEventDefine, FriendTalkEvent, UserCenterEvent, EventDefine); and the callback
// signatures over the records: the
// volume indication and the connection state as event listeners
// ("Action<AudioVolumeInfos>", "Action<ConnectStatus>"), and the predicate over one volume.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/GameEventDefine.h"
#include "bridge/TamselCallInfo.h"
#include "shell/scriptapi/ScriptApiBindings.h"
#include "shell/scriptapi/ScriptApiSupport.h"
#include "shell/scripthost/ScriptSignatures.h"

namespace Tamsel::ScriptApi {
namespace {

using Info = TamselCallInfo;
using Script::ClassBuilder;

// Makes one name and value entry for SetEnumTable. The cast is needed because scoped enumerations
// do not convert to int by themselves.
template <class E>
std::pair<const char*, int> Member(const char* name, E value) {
    return {name, static_cast<int>(value)};
}

// Publishes each enumeration as a table from member name to number. The lists are written by hand,
// so an enumerator added in C++ stays invisible to scripts until it is entered here too.
void BindEnumerations(lua_State* L) {
    using A = Info::ACTION;
    // The numbers come from the C++ enumerators and are not repeated here, so renumbering ACTION
    // changes what scripts see without an edit to this list. Scripts should therefore use the
    // names and not literal numbers.
    SetEnumTable(
        L, "Tamsel.TamselCallInfo.ACTION",
        {Member("SHOW_INPUT_DIALOG", A::SHOW_INPUT_DIALOG),
         Member("SHOW_CHAT_TAB_NATIVE_UI", A::SHOW_CHAT_TAB_NATIVE_UI),
         Member("HIDE_CHAT_TAB_NATIVE_UI", A::HIDE_CHAT_TAB_NATIVE_UI), Member("START_LOADING", A::START_LOADING),
         Member("END_LOADING", A::END_LOADING), Member("FINISH_CUR_PAGE", A::FINISH_CUR_PAGE),
         Member("UNITY_LOAD_END", A::UNITY_LOAD_END), Member("SHOW_MUSIC_PANEL", A::SHOW_MUSIC_PANEL),
         Member("QUIT_APP", A::QUIT_APP), Member("PUSH_TO_PUBLIC_STATUS", A::PUSH_TO_PUBLIC_STATUS),
         Member("SHOW_IM_NATIVE_UI", A::SHOW_IM_NATIVE_UI), Member("HIDE_IM_NATIVE_UI", A::HIDE_IM_NATIVE_UI),
         Member("USER_INFO_CHANGE", A::USER_INFO_CHANGE), Member("USER_BALANCE_CHANGE", A::USER_BALANCE_CHANGE)});
    using G = Info::Gravity;
    // The local aliases only shorten the lists. Each one is tied to the table that follows it, so
    // a new entry has to use the alias of its own enumeration.
    SetEnumTable(L, "Tamsel.TamselCallInfo.Gravity", {Member("Center", G::Center), Member("Top", G::Top)});
    using C = Info::ConnectStatus;
    // The same enumeration is the argument type of the connection callback registered in
    // BindTamselCallInfo, so listeners have names for the states they are told about.
    SetEnumTable(L, "Tamsel.TamselCallInfo.ConnectStatus",
                 {Member("IDLE", C::IDLE), Member("CONNECTING", C::CONNECTING), Member("OPEN", C::OPEN),
                  Member("READY", C::READY), Member("CLOSING", C::CLOSING), Member("CLOSED", C::CLOSED),
                  Member("CANCELED", C::CANCELED)});
    using N = Info::NetworkReachabilityStatus;
    // The long prefix is part of the key: a script writes
    // NetworkReachabilityStatus.AFNetworkReachabilityStatusUnknown in full.
    SetEnumTable(
        L, "Tamsel.TamselCallInfo.NetworkReachabilityStatus",
        {Member("AFNetworkReachabilityStatusUnknown", N::AFNetworkReachabilityStatusUnknown),
         Member("AFNetworkReachabilityStatusNotReachable", N::AFNetworkReachabilityStatusNotReachable),
         Member("AFNetworkReachabilityStatusReachableViaWWAN", N::AFNetworkReachabilityStatusReachableViaWWAN),
         Member("AFNetworkReachabilityStatusReachableViaWiFi", N::AFNetworkReachabilityStatusReachableViaWiFi)});
    using S = Info::ShareSource;
    // The keys here follow no common prefix. They match the enumerators letter for letter, since
    // the text and the value are given separately and nothing checks that they agree.
    SetEnumTable(L, "Tamsel.TamselCallInfo.ShareSource",
                 {Member("ShareSourceTakePicture", S::ShareSourceTakePicture),
                  Member("U3DSave2Photo", S::U3DSave2Photo), Member("U3DSaveMovie2Photo", S::U3DSaveMovie2Photo)});
    using F = Info::CaptureFrameType;
    SetEnumTable(
        L, "Tamsel.TamselCallInfo.CaptureFrameType",
        {Member("LiveParty", F::LiveParty), Member("RoleInfo", F::RoleInfo), Member("RoleStatus", F::RoleStatus)});
    using R = Info::RoleInfoType;
    // Tables keep the members of different enumerations apart, so equal numbers in RoleInfoType
    // and PageType do not clash. A bare number does not tell which table it came from.
    SetEnumTable(L, "Tamsel.TamselCallInfo.RoleInfoType",
                 {Member("RoleInfoTypeDefault", R::RoleInfoTypeDefault),
                  Member("RoleInfoTypePersonalPage", R::RoleInfoTypePersonalPage),
                  Member("RoleInfoTypeEditStatusPage", R::RoleInfoTypeEditStatusPage),
                  Member("RoleInfoTypeFriendTalkPage", R::RoleInfoTypeFriendTalkPage)});
    using O = Info::NativeOpenAction;
    SetEnumTable(L, "Tamsel.TamselCallInfo.NativeOpenAction",
                 {Member("Exit", O::Exit), Member("TakePhoto", O::TakePhoto)});
    using P = Info::PageType;
    SetEnumTable(
        L, "Tamsel.TamselCallInfo.PageType",
        {Member("PageTypeRole", P::PageTypeRole), Member("PageTypeChat", P::PageTypeChat),
         Member("PageTypeUserCenter", P::PageTypeUserCenter), Member("PageTypeLiveRoom", P::PageTypeLiveRoom),
         Member("PageTypeApplyRelation", P::PageTypeApplyRelation), Member("PageTypeWeb", P::PageTypeWeb),
         Member("PageTypeGiftGiving", P::PageTypeGiftGiving), Member("PageTypePublishVideo", P::PageTypePublishVideo),
         Member("PageTypePayCharge", P::PageTypePayCharge), Member("PageTypeUgc", P::PageTypeUgc)});
    using T = Info::CommonAlertInfo::AlertType;
    // This enumeration is nested in a record, and its Lua path mirrors that. BindRecords has
    // already bound CommonAlertInfo by the time this table is placed below it.
    SetEnumTable(L, "Tamsel.TamselCallInfo.CommonAlertInfo.AlertType",
                 {Member("DownloadTip", T::DownloadTip), Member("LoadingSceneTip", T::LoadingSceneTip),
                  Member("LoadUserCenter", T::LoadUserCenter), Member("LoadFriendCenter", T::LoadFriendCenter),
                  Member("LoadFrientTalk", T::LoadFrientTalk), Member("LoadFashion", T::LoadFashion)});
}

// Publishes the key names used in the host's JSON configurations, so scripts and C++ share one
// spelling.
void BindKeys(lua_State* L) {
    // The constants go directly into Tamsel.TamselCallInfo, next to the records and enumerations
    // nested there, so a key must not have the same name as one of those. Each value is read from
    // the C++ constant, and only the Lua name is repeated as text.
    SetConstants(L, "Tamsel.TamselCallInfo",
                 {{"kSceneConfigsKey_friendTalk_uid", Info::kSceneConfigsKey_friendTalk_uid},
                  {"kSceneConfigsKey_uid", Info::kSceneConfigsKey_uid},
                  {"kSceneConfigsKey_WebUrl", Info::kSceneConfigsKey_WebUrl},
                  {"kSceneConfigsKey_HttpUrl", Info::kSceneConfigsKey_HttpUrl},
                  {"kSceneConfigsKey_HtmlDirectory", Info::kSceneConfigsKey_HtmlDirectory},
                  {"kShowRoleInfoConfigsKey_Uid", Info::kShowRoleInfoConfigsKey_Uid},
                  {"kShowRoleInfoConfigsKey_Show", Info::kShowRoleInfoConfigsKey_Show},
                  {"kShowRoleInfoConfigsKey_BgColor", Info::kShowRoleInfoConfigsKey_BgColor},
                  {"kShowRoleInfoConfigsKey_Type", Info::kShowRoleInfoConfigsKey_Type},
                  {"kDiyRoleConfigsKey_AvatarId", Info::kDiyRoleConfigsKey_AvatarId},
                  {"kOpenPageConfigsKey_Type", Info::kOpenPageConfigsKey_Type},
                  {"kOpenPageConfigsKey_Userbase", Info::kOpenPageConfigsKey_Userbase},
                  {"kOpenPageConfigsKey_Uid", Info::kOpenPageConfigsKey_Uid},
                  {"kOpenPageConfigsKey_RoomId", Info::kOpenPageConfigsKey_RoomId},
                  {"kOpenPageConfigsKey_Url", Info::kOpenPageConfigsKey_Url},
                  {"kOpenPageConfigsKey_IMMsgId", Info::kOpenPageConfigsKey_IMMsgId},
                  {"kOpenPageConfigsKey_Data", Info::kOpenPageConfigsKey_Data}});
}

// Binds the records that scripts build, read or receive. Those with a New function create the
// object in a shared_ptr, so Lua and C++ can hold the same instance.
void BindRecords(lua_State* L) {
    using Alert = Info::CommonAlertInfo;
    // A script creates an empty alert, fills in the fields and calls ToJson for the text. Field
    // gives both reading and writing, unlike the getters used for data that scripts only receive.
    ClassBuilder<Alert>(L, "Tamsel.TamselCallInfo.CommonAlertInfo")
        .Static("New", [] { return std::make_shared<Alert>(); })
        .Field("title", &Alert::title)
        .Field("content", &Alert::content)
        .Field("cancel", &Alert::cancel)
        .Field("confirm", &Alert::confirm)
        .Field("type", &Alert::type)
        .Method("ToJson", &Alert::ToJson);
    using Volume = Info::AudioVolumeInfo;
    // The same class serves as the element of a volume list and as the argument of the volume
    // predicate registered below.
    ClassBuilder<Volume>(L, "Tamsel.TamselCallInfo.AudioVolumeInfo")
        .Static("New", [] { return std::make_shared<Volume>(); })
        .Field("uid", &Volume::uid)
        .Field("volume", &Volume::volume);
    using Volumes = Info::AudioVolumeInfos;
    // The list view class is bound for the element type Volume, which is what the audioVolumeInfos
    // getter pushes.
    BindListView<Volume>(L, "Tamsel.TamselCallInfo.AudioVolumeInfoList");
    // There is no New here: scripts get this record from a JSON text or as the argument of a
    // callback. The parsed value is moved into a shared_ptr, which the list getter needs as the
    // owner of its view.
    ClassBuilder<Volumes>(L, "Tamsel.TamselCallInfo.AudioVolumeInfos").Static("FromJson", [](std::string text) {
        return std::make_shared<Volumes>(Volumes::FromJson(text));
    });
    // Written as a raw getter because the view needs the owning shared_ptr, which a getter taking
    // a plain reference would not have.
    Script::ClassOf<Volumes>().getters["audioVolumeInfos"] = [](lua_State* S) -> int {
        auto self = Script::Detail::Self<Volumes>(S);
        // The view refers to the list inside the record and does not copy it. Passing self as
        // owner keeps the record alive while a script still holds just the list.
        Script::PushShared(S, ViewOf(self, self->audioVolumeInfos));
        return 1;
    };
    using Music = Info::MusicItem;
    // Offers both ways to get an item: New for one that a script fills in itself, and ListFromJson
    // for a whole list.
    ClassBuilder<Music>(L, "Tamsel.TamselCallInfo.MusicItem")
        .Static("New", [] { return std::make_shared<Music>(); })
        .Static("ListFromJson",
                [](std::string text) {
                    // Each item gets a shared_ptr of its own, so a script can keep one song and
                    // let the others go. A JSON array of two songs gives two independent MusicItem
                    // objects.
                    std::vector<std::shared_ptr<Music>> items;
                    // The parsed items are moved, not copied, since the parsed list is not used
                    // after the loop.
                    for (auto& item : Music::ListFromJson(text))
                        items.push_back(std::make_shared<Music>(std::move(item)));
                    // The vector itself is returned, not a view as for audioVolumeInfos, so there
                    // is no owner record behind it.
                    return items;
                })
        .Field("id", &Music::id)
        .Field("name", &Music::name)
        .Field("path", &Music::path)
        .Field("size", &Music::size)
        .Method("ToJson", &Music::ToJson);
}

// The event ids of the host's news, by area.
#define TAMSEL_EVENT(area, name) \
    { #name, area::name }
// TAMSEL_EVENT writes the name once and uses it twice: TAMSEL_EVENT(EventDefine, GameEvent)
// becomes { "GameEvent", EventDefine::GameEvent }. Key and constant therefore cannot drift apart,
// and a name missing in C++ fails to compile.
void BindHostEvents(lua_State* L) {
    // Some names occur on two levels: Tamsel.EventDefine.FriendTalkEvent is a single id, while
    // Tamsel.FriendTalkEvent is the table of ids filled further down. The same holds for
    // UserCenterEvent.
    SetEnumTable(L, "Tamsel.EventDefine",
                 {TAMSEL_EVENT(EventDefine, GameEvent), TAMSEL_EVENT(EventDefine, FriendTalkEvent),
                  TAMSEL_EVENT(EventDefine, UserCenterEvent), TAMSEL_EVENT(EventDefine, ReceiveNativeKeyboardInput)});
    // Like the enumerations, this list decides what scripts can see: an id added to
    // GameEventDefine needs a line here before a script can name it.
    SetEnumTable(L, "Tamsel.GameEventDefine",
                 {TAMSEL_EVENT(GameEventDefine, OnNetError),
                  TAMSEL_EVENT(GameEventDefine, OnNetConnectSucceed),
                  TAMSEL_EVENT(GameEventDefine, OnNetConnectFailed),
                  TAMSEL_EVENT(GameEventDefine, OnNetDisconnect),
                  TAMSEL_EVENT(GameEventDefine, OnNetReconnect),
                  TAMSEL_EVENT(GameEventDefine, OnGameUpdateResCompleted),
                  TAMSEL_EVENT(GameEventDefine, OnGameLanguageChanged),
                  TAMSEL_EVENT(GameEventDefine, OnCurrentSelectedRoleChanged),
                  TAMSEL_EVENT(GameEventDefine, OnSelectRole),
                  TAMSEL_EVENT(GameEventDefine, OnRoleHandleGift),
                  TAMSEL_EVENT(GameEventDefine, OnEnterMyRoom),
                  TAMSEL_EVENT(GameEventDefine, OnRoomOwnerExitRoom),
                  TAMSEL_EVENT(GameEventDefine, OnEnterUserCenter),
                  TAMSEL_EVENT(GameEventDefine, OnExitUserCenter),
                  TAMSEL_EVENT(GameEventDefine, OnRoleFashionCNDDataRsp),
                  TAMSEL_EVENT(GameEventDefine, OnInitRoomCamera),
                  TAMSEL_EVENT(GameEventDefine, OnEnterHomepage),
                  TAMSEL_EVENT(GameEventDefine, OnExitHomepage),
                  TAMSEL_EVENT(GameEventDefine, OnBuyGoodsRsp),
                  TAMSEL_EVENT(GameEventDefine, OnEnterGame),
                  TAMSEL_EVENT(GameEventDefine, OnUserMuteAudio),
                  TAMSEL_EVENT(GameEventDefine, OnActiveSpeaker),
                  TAMSEL_EVENT(GameEventDefine, OnAudioVolumeIndication),
                  TAMSEL_EVENT(GameEventDefine, OnNativeOpenAction),
                  TAMSEL_EVENT(GameEventDefine, OnFindSelfFocus),
                  TAMSEL_EVENT(GameEventDefine, OnShowRoleInfo),
                  TAMSEL_EVENT(GameEventDefine, OnSetPellixState),
                  TAMSEL_EVENT(GameEventDefine, OnJoinRoom),
                  TAMSEL_EVENT(GameEventDefine, OnUpdateRoom),
                  TAMSEL_EVENT(GameEventDefine, OnLeaveRoom),
                  TAMSEL_EVENT(GameEventDefine, OnCommonAlertClick),
                  TAMSEL_EVENT(GameEventDefine, OnCaptureFrame),
                  TAMSEL_EVENT(GameEventDefine, OnConnectStatusChanged),
                  TAMSEL_EVENT(GameEventDefine, OnSetCameraState),
                  TAMSEL_EVENT(GameEventDefine, OnNetworkReachabilityStatusChanged),
                  TAMSEL_EVENT(GameEventDefine, OnPickImages),
                  TAMSEL_EVENT(GameEventDefine, UpdateRoleAction),
                  TAMSEL_EVENT(GameEventDefine, OnKeyboardHeightChanged),
                  TAMSEL_EVENT(GameEventDefine, OnAIDetectRsp),
                  TAMSEL_EVENT(GameEventDefine, OnLoadMusicsRsp),
                  TAMSEL_EVENT(GameEventDefine, OnChargeSuccess),
                  TAMSEL_EVENT(GameEventDefine, OnUserLogin),
                  TAMSEL_EVENT(GameEventDefine, OnBuyVipSuccess),
                  TAMSEL_EVENT(GameEventDefine, OnUserGoldsConsumed),
                  TAMSEL_EVENT(GameEventDefine, OnAppLanguageChanged)});
    // None appears here and in UserCenterEvent. Each area has its own table, so the two entries do
    // not overwrite each other.
    SetEnumTable(L, "Tamsel.FriendTalkEvent",
                 {TAMSEL_EVENT(FriendTalkEvent, None), TAMSEL_EVENT(FriendTalkEvent, TalkAnim),
                  TAMSEL_EVENT(FriendTalkEvent, IdleAnim), TAMSEL_EVENT(FriendTalkEvent, ImageAnim),
                  TAMSEL_EVENT(FriendTalkEvent, PlayMP3), TAMSEL_EVENT(FriendTalkEvent, StopMP3),
                  TAMSEL_EVENT(FriendTalkEvent, ShowTalkMic), TAMSEL_EVENT(FriendTalkEvent, AddNewFriend),
                  TAMSEL_EVENT(FriendTalkEvent, UpdateRoomInfo), TAMSEL_EVENT(FriendTalkEvent, UpdateRoomCover),
                  TAMSEL_EVENT(FriendTalkEvent, ShowBirthBlessEffect), TAMSEL_EVENT(FriendTalkEvent, ChangeScene),
                  TAMSEL_EVENT(FriendTalkEvent, StopPlayMsg), TAMSEL_EVENT(FriendTalkEvent, UpdateRedpoint),
                  TAMSEL_EVENT(FriendTalkEvent, ReceiveNewMsg), TAMSEL_EVENT(FriendTalkEvent, UpdateMessage),
                  TAMSEL_EVENT(FriendTalkEvent, UpdateSliderValue), TAMSEL_EVENT(FriendTalkEvent, OpenPreviewImage),
                  TAMSEL_EVENT(FriendTalkEvent, UpdateMsgCount)});
    SetEnumTable(L, "Tamsel.UserCenterEvent",
                 {TAMSEL_EVENT(UserCenterEvent, None), TAMSEL_EVENT(UserCenterEvent, SetPellixState),
                  TAMSEL_EVENT(UserCenterEvent, FeedChickPet), TAMSEL_EVENT(UserCenterEvent, UpdateBubbleText)});
}
#undef TAMSEL_EVENT

}  // namespace

// Records come before the enumerations because AlertType is placed under CommonAlertInfo. The
// callback signatures follow once the record classes they carry are bound.
void BindTamselCallInfo(lua_State* L, ScriptHolds&) {
    BindRecords(L);
    BindKeys(L);
    BindEnumerations(L);
    BindHostEvents(L);
    // The volume record travels as a shared pointer, so a listener gets the bound object with its
    // audioVolumeInfos list. The connection state is passed by value.
    RegisterActionSignature<std::shared_ptr<Info::AudioVolumeInfos>>();
    RegisterActionSignature<Info::ConnectStatus>();
    // The predicate is registered in two forms: as a script delegate here and as a std::function
    // through the conversion below, for C++ functions that take that type.
    RegisterFuncSignature<bool, std::shared_ptr<Info::AudioVolumeInfo>>();
    Script::RegisterConversion<std::function<bool(std::shared_ptr<Info::AudioVolumeInfo>)>,
                               bool(std::shared_ptr<Info::AudioVolumeInfo>)>("predicate over AudioVolumeInfo");
}

}  // namespace Tamsel::ScriptApi
