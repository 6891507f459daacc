/*
 * Receives the host's callbacks and turns them into work on the main thread. Each method only
 * queues a closure on the dispatcher; decoding, logging and the broadcast of the game event happen
 * later, when the closure runs. Closures therefore hold copies of their arguments, and an error in
 * the host's data is raised from the closure, not from the host's call. Pushed frames go to the
 * net manager instead, and scene and role requests to the current scene manager.
 */
#include "bridge/TamselMessageChannel.h"

#include <charconv>
#include <string>

#include "bridge/GameEventDefine.h"
#include "bridge/ISceneMgr.h"
#include "bridge/NetDataUtil.h"
#include "bridge/TamselCallInfo.h"
#include "bridge/TamselPackConvter.h"
#include "core/cipher/ArgumentException.h"
#include "core/events/EventCenter.h"
#include "core/log/UnityLogHelper.h"
#include "platform/engine/TypeName.h"
#include "platform/text/TextForms.h"
#include "protocol/rooms/LiveRooms.h"
#include "protocol/shared/User.h"

namespace Tamsel {

namespace {
using Common::EventCenter;

void Log(const std::string& text) { Common::UnityLogHelper::Debug(TamselMessageChannel::TAG, text); }

// Null and empty text become the same here; code that must tell them apart tests the JavaString
// itself, as onLoadSceneAsync does.
std::string Text(const JavaString& text) { return text.value_or(""); }

// The base64 text of a record; the host passing null is an argument error.
template <class T>
std::shared_ptr<T> Record(const JavaString& message) {
    // Only null is stopped here; an empty text still goes to the decoder.
    if (!message)
        throw Common::ArgumentException("the host passed null where the base64 text of a record was expected");
    return TamselPackConvter::Decode<T>(*message);
}

// A scene name that reads whole as a 32-bit decimal integer, with an optional sign.
bool ReadsAsInt32(const std::string& name, int32_t& value) {
    const size_t start = !name.empty() && (name[0] == '+' || name[0] == '-') ? 1 : 0;
    // True for an empty name and for a lone sign. Past this point the name has at least one
    // character, so name[0] below is valid.
    if (start == name.size()) return false;
    for (size_t i = start; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
    }
    // std::from_chars accepts a leading minus but not a plus, so a plus is stepped over: "+12" is
    // read from the 1, "-5" from its sign.
    const char* first = name.data() + (name[0] == '+' ? 1 : 0);
    const auto r = std::from_chars(first, name.data() + name.size(), value);
    // The loop has already proved the rest to be digits, so only the range can fail: "2147483648"
    // is one too large and gives false, while "-2147483648" still fits.
    return r.ec == std::errc();
}
}  // namespace

TamselMessageChannel::TamselMessageChannel(INetMgr* netMgr) : mNetMgr(netMgr) {
    mContext = &Java::MainThreadDispatcher::Instance();
    // Ties the dispatcher to the thread that constructs this object, so construction belongs on
    // the main thread and before the first callback.
    mContext->Attach();
    // Makes the closure of a callback without arguments once, to be queued again on each call. It
    // keeps the line as a bare pointer, so pass string literals, which live as long as the
    // program.
    const auto shared = [](const char* line, int eventId) {
        return std::make_shared<const Closure>([line, eventId] {
            Log(line);
            EventCenter::Broadcast(eventId);
        });
    };
    leaveRoom_ = shared("leaveRoom", GameEventDefine::OnLeaveRoom);
    updateRoleAction_ = shared("updateRoleAction", GameEventDefine::UpdateRoleAction);
    chargeSuccess_ = shared("chargeSuccess", GameEventDefine::OnChargeSuccess);
    onUserLogin_ = shared("onUserLogin", GameEventDefine::OnUserLogin);
    onBuyVipSuccess_ = shared("onBuyVipSuccess", GameEventDefine::OnBuyVipSuccess);
    onUserGoldsConsumed_ = shared("onUserGoldsConsumed", GameEventDefine::OnUserGoldsConsumed);
}

// For closures made per call; the callbacks without arguments hand their shared closure straight
// to the dispatcher.
void TamselMessageChannel::Post(Closure closure) { mContext->Post(std::move(closure)); }

void TamselMessageChannel::onCastPush(const JavaString& message) {
    // This closure captures this for mNetMgr, so the channel must still exist when it runs.
    Post([this, message] {
        if (!message)
            throw Common::ArgumentException("the host pushed null where the base64 text of a frame was expected");
        const auto unwrapped = TamselPackConvter::Unwrap(Base64::Decode(*message));
        // Without an unwrapped frame there is nothing to deliver: no log line and no event.
        if (!unwrapped) return;
        // typeid on a reference to the base gives the record's actual class, so the log names the
        // concrete type.
        const tamsel::TarsStruct& record = *unwrapped->record;
        Log("onCastPush uri:" + std::to_string(unwrapped->uri) +
            ", object:" + Engine::QualifiedTypeName(typeid(record)));
        // Receive broadcasts the record under its packet number. With no net manager the push ends
        // at the log line.
        if (mNetMgr) mNetMgr->Receive(unwrapped->record);
    });
}

void TamselMessageChannel::onUserMuteAudio(int32_t uid, bool mute) {
    Post([uid, mute] {
        Log("onUserMuteAudio uid:" + std::to_string(uid) + ", mute" + BoolText(mute));
        // The host passes a 32-bit uid, but the event carries it as 64-bit, so the cast fixes the
        // argument's type.
        EventCenter::Broadcast(GameEventDefine::OnUserMuteAudio, static_cast<int64_t>(uid), mute);
    });
}

void TamselMessageChannel::onActiveSpeaker(int32_t uid) {
    // Only logged; no event follows.
    Post([uid] { Log("onActiveSpeaker uid:" + std::to_string(uid)); });
}

void TamselMessageChannel::onAudioVolumeIndication(const JavaString& volumes) {
    Post([volumes] {
        // Null is read as empty text, which FromJson turns into an empty list, so the event still
        // goes out. Text that cannot be read throws first, and then nothing is broadcast.
        auto infos = std::make_shared<TamselCallInfo::AudioVolumeInfos>(
            TamselCallInfo::AudioVolumeInfos::FromJson(Text(volumes)));
        EventCenter::Broadcast(GameEventDefine::OnAudioVolumeIndication, infos);
    });
}

void TamselMessageChannel::onLoadSceneAsync(const JavaString& sceneName) {
    Post([sceneName] {
        Log("onLoadSceneAsync scenename:" + Text(sceneName));
        ISceneMgr* scenes = ISceneMgr::Current();
        // The scene manager gets every name first, numeric or empty ones too, and null as empty
        // text.
        if (scenes) scenes->LoadScene(Text(sceneName));
        if (!sceneName) return;
        int32_t action = 0;
        // A number is an action only if no scene bears that name. With no scene "0", the name "0"
        // broadcasts 0, TakePhoto. Without a scene manager every number that fits is an action.
        if (ReadsAsInt32(*sceneName, action) && !(scenes && scenes->ContainScene(*sceneName))) {
            EventCenter::Broadcast(GameEventDefine::OnNativeOpenAction, action);
        }
        // An empty name means Exit. It does not read as an integer, so the branch above cannot
        // also fire, and a null name has already returned.
        if (sceneName->empty()) {
            EventCenter::Broadcast(GameEventDefine::OnNativeOpenAction,
                                   static_cast<int32_t>(TamselCallInfo::NativeOpenAction::Exit));
        }
    });
}

void TamselMessageChannel::findSelfFocus(int64_t uid) {
    Post([uid] {
        Log("findSelfFocus uid:" + std::to_string(uid));
        EventCenter::Broadcast(GameEventDefine::OnFindSelfFocus, uid);
    });
}

void TamselMessageChannel::showRoleInfo(const JavaString& config) {
    Post([config] {
        Log("showRoleInfo config:" + Text(config));
        // Without a current scene manager the request is logged and dropped.
        if (ISceneMgr* scenes = ISceneMgr::Current()) scenes->LoadRoleInfo(Text(config));
    });
}

void TamselMessageChannel::setPellixState(const JavaString& message) {
    Post([message] {
        const auto state = Record<tamsel::PellixState>(message);
        Log("setPellixState id:" + std::to_string(state->id()) + ", name:" + state->name().value_or("") +
            ", , rs:" + state->rs().value_or(""));
        // Listeners get the id that NetDataUtil derives from the record, not the record itself.
        EventCenter::Broadcast(UserCenterEvent::SetPellixState, NetDataUtil::GetPellixStateId(state));
    });
}

void TamselMessageChannel::joinRoom(const JavaString& liveRoom, bool reconnect) {
    Post([liveRoom, reconnect] {
        const auto room = Record<tamsel::LiveRoom>(liveRoom);
        Log("onJoinRoom id " + std::to_string(room->id()) + ", sceneId:" + std::to_string(room->sceneId()));
        // Joining passes on just the room's id and the reconnect flag, whereas updateRoom
        // broadcasts the whole record.
        EventCenter::Broadcast(GameEventDefine::OnJoinRoom, room->id(), reconnect);
    });
}

void TamselMessageChannel::updateRoom(const JavaString& liveRoom) {
    Post([liveRoom] {
        const auto room = Record<tamsel::LiveRoom>(liveRoom);
        Log("updateRoom id " + std::to_string(room->id()) + ", sceneId:" + std::to_string(room->sceneId()));
        EventCenter::Broadcast(GameEventDefine::OnUpdateRoom, room);
    });
}

// The shared closure holds no data of a single call, so the same one may be queued several times.
void TamselMessageChannel::leaveRoom() { mContext->Post(leaveRoom_); }

void TamselMessageChannel::onTextChanged(const JavaString& text) {
    Post([text] {
        Log("onTextChanged text : " + Text(text));
        EventCenter::Broadcast(EventDefine::ReceiveNativeKeyboardInput, Text(text));
    });
}

void TamselMessageChannel::commonAlertClickEvent(bool isConfirm, int32_t type) {
    // The type is the one the alert was shown with, so listeners can tell which alert was
    // answered.
    Post([isConfirm, type] { EventCenter::Broadcast(GameEventDefine::OnCommonAlertClick, isConfirm, type); });
}

void TamselMessageChannel::captureFrame(int32_t type) {
    Post([type] {
        Log("captureFrame: " + std::to_string(type));
        EventCenter::Broadcast(GameEventDefine::OnCaptureFrame, type);
    });
}

void TamselMessageChannel::onConnectStatus(int32_t status) {
    Post([status] {
        Log("onConnectStatus : " + std::to_string(status));
        // The event carries the enum, not the int: 4 arrives as READY. The cast checks no range,
        // so a number without a name keeps its value.
        EventCenter::Broadcast(GameEventDefine::OnConnectStatusChanged,
                               static_cast<TamselCallInfo::ConnectStatus>(status));
    });
}

void TamselMessageChannel::onNetworkReachabilityStatusChanged(int32_t status) {
    Post([status] {
        Log("onNetworkReachabilityStatusChanged : " + std::to_string(status));
        // Unlike the connection status, this one is broadcast as the plain int.
        EventCenter::Broadcast(GameEventDefine::OnNetworkReachabilityStatusChanged, status);
    });
}

void TamselMessageChannel::setCameraState(bool isLock) {
    Post([isLock] {
        Log("setCameraState : " + BoolText(isLock));
        EventCenter::Broadcast(GameEventDefine::OnSetCameraState, isLock);
    });
}

void TamselMessageChannel::onPickImages(const JavaString& assetsJson) {
    Post([assetsJson] {
        Log("onPickImages : " + Text(assetsJson));
        // The JSON is passed on unparsed, and null as empty text.
        EventCenter::Broadcast(GameEventDefine::OnPickImages, Text(assetsJson));
    });
}

void TamselMessageChannel::updateRoleAction() { mContext->Post(updateRoleAction_); }

void TamselMessageChannel::onKeyboardHeightChanged(float height) {
    Post([height] {
        Log("onKeyboardHeightChanged height : " + NumberText(height));
        EventCenter::Broadcast(GameEventDefine::OnKeyboardHeightChanged, height);
    });
}

void TamselMessageChannel::onUserNewFriend(int64_t uid) {
    Post([uid] {
        Log("onUserNewFriend uid : " + std::to_string(uid));
        EventCenter::Broadcast(FriendTalkEvent::AddNewFriend, uid);
    });
}

void TamselMessageChannel::detectResult(const JavaString& result) {
    // Null reaches listeners as an empty result, so the event goes out for every call.
    Post([result] { EventCenter::Broadcast(GameEventDefine::OnAIDetectRsp, Text(result)); });
}

void TamselMessageChannel::onMusicsLoaded(const JavaString& result) {
    Post([result] {
        Log("onMusicsLoaded:" + Text(result));
        // The list travels as raw text; MusicItem::ListFromJson reads this form and takes the
        // empty text of a null as no items.
        EventCenter::Broadcast(GameEventDefine::OnLoadMusicsRsp, Text(result));
    });
}

void TamselMessageChannel::chargeSuccess() { mContext->Post(chargeSuccess_); }
void TamselMessageChannel::onUserLogin() { mContext->Post(onUserLogin_); }
void TamselMessageChannel::onBuyVipSuccess() { mContext->Post(onBuyVipSuccess_); }
void TamselMessageChannel::onUserGoldsConsumed() { mContext->Post(onUserGoldsConsumed_); }

void TamselMessageChannel::onAppLanguageChanged(int32_t lcid) {
    Post([lcid] {
        Log("onAppLanguageChanged:" + std::to_string(lcid));
        EventCenter::Broadcast(GameEventDefine::OnAppLanguageChanged, lcid);
    });
}

}  // namespace Tamsel
