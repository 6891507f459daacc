// The gateway call records the scripts build and receive: HttpTars (a function number, the
// request record and, after the reply, the return code and response record) and HttpError;
// the network manager that sends them (Tamsel.NetMgr.Instance:Send) and the native facade
// over the host call channel (Tamsel.NetDataUtil, Tamsel.UserNetData). HttpRequest is what
// the HTTP channel's response handlers receive: the finished web request's outcome.
//
//   local call = Tamsel.HttpTars.New(funcId, request, "LiveRoom", "")
//   Tamsel.NetMgr.Instance:Send(call, function(reply) ... end, function(error) ... end)
#include <memory>
#include <optional>
#include <string>

#include "bridge/NetDataUtil.h"
#include "bridge/NetMgr.h"
#include "bridge/UserNetData.h"
#include "net/HttpError.h"
#include "net/HttpRequest.h"
#include "net/HttpTars.h"
#include "net/RecordClass.h"
#include "platform/script/Callbacks.h"
#include "shell/scripthost/ScriptRegistrations.h"

namespace Tamsel::Bindings {
namespace {

using Script::ClassBuilder;
using Script::Lua;

// Tamsel.NetMgr.Instance: the process's network manager, made on first use.
struct NetMgrRef {};

using ScriptRsp = std::function<void(std::shared_ptr<HttpTars>)>;
using ScriptError = std::function<void(std::shared_ptr<HttpError>)>;

// Each wrapper copies its std::function, so it still works when the reply comes after this call
// has returned and the arguments are gone.
void Send(const std::shared_ptr<tamsel::TarsStruct>& record, ScriptRsp onRsp, ScriptError onError) {
    NetMgr::RspHandler rsp;
    // A handler the script left out stays empty. Wrapped regardless, it would look set to NetMgr
    // and throw std::bad_function_call when run.
    if (onRsp) rsp = [onRsp](const std::shared_ptr<HttpTars>& call) { onRsp(call); };
    NetMgr::ErrorHandler error;
    // The error comes by reference, with no promise that it outlives the callback, while a script
    // may keep the object it is given. Hence a copy in its own shared_ptr.
    if (onError) error = [onError](const HttpError& e) { onError(std::make_shared<HttpError>(e)); };
    NetMgr::Instance().Send(record, std::move(rsp), std::move(error));
}

// The record at `index` as the record type the facade takes; none for nil or another record.
template <class R>
std::shared_ptr<const R> RecordAs(const std::shared_ptr<tamsel::TarsStruct>& record) {
    return std::dynamic_pointer_cast<const R>(record);
}

// NetDataUtil.ReportEventTracking(eventId [, {key = value, ...}]): values are written as text.
int ReportEventTracking(lua_State* L) {
    const std::string eventId = Lua<std::string>::Get(L, 1);
    // The optional keeps two cases apart: without a second argument there is no map, with {} there
    // is an empty one. {a = 1} gives a map from "a" to "1".
    std::optional<StringMap> params;
    if (!lua_isnoneornil(L, 2)) {
        luaL_checktype(L, 2, LUA_TTABLE);
        params.emplace();
        // A nil key starts the walk. Each lua_next pops the key on top and pushes the next key and
        // its value, so the key must be back on top when a round ends.
        lua_pushnil(L);
        while (lua_next(L, 2) != 0) {
            // The type is tested before lua_tostring, which turns a number key into a string in
            // place and would make lua_next lose its position. So {"a"}, whose key is the number
            // 1, raises an error.
            if (lua_type(L, -2) != LUA_TSTRING) return luaL_error(L, "ReportEventTracking: keys must be strings");
            const std::string key = lua_tostring(L, -2);
            (*params)[key] = luaL_tolstring(L, -1, nullptr);
            // luaL_tolstring leaves the value as it is and pushes its text, so the stack holds
            // key, value, text. Popping two leaves the key for the next lua_next.
            lua_pop(L, 2);
        }
    }
    // The report goes out after the entire table has been read, so a bad key stops it before
    // anything is sent. The 0 is the number of Lua results.
    return Script::Guarded(L, [&] {
        NetDataUtil::ReportEventTracking(eventId, params);
        return 0;
    });
}

// NetMgrRef holds no data: the Instance getter makes a fresh one, and the methods ignore it and go
// to NetMgr::Instance(). Scripts thus hold no ownership of the manager, and collecting a ref does
// not touch it.
void BindNetMgr(lua_State* L) {
    ClassBuilder<NetMgrRef>(L, "Tamsel.NetMgr")
        .StaticGetter("Instance", [] { return std::make_shared<NetMgrRef>(); })
        // Send(record [, onReply, onError]): a gateway call goes to the gateway with both
        // handlers; any other record to the host, its handlers unused.
        .Method("Send", [](NetMgrRef&, std::shared_ptr<tamsel::TarsStruct> record, ScriptRsp onRsp,
                           ScriptError onError) { Send(record, std::move(onRsp), std::move(onError)); })
        .Method("SetTemporaryUserBase",
                [](NetMgrRef&, std::shared_ptr<tamsel::UserBase> user, float validTime) {
                    NetMgr::Instance().SetTemporaryUserBase(std::move(user), validTime);
                })
        .Method("GetTemporaryUserBase", [](NetMgrRef&) { return NetMgr::Instance().GetTemporaryUserBase(); });
}

// A RecordPtr parameter accepts whichever record the script passes, and RecordAs narrows it inside
// the lambda. A record of the wrong type raises no error here; the facade receives a null pointer.
void BindNetDataUtil(lua_State* L) {
    using U = NetDataUtil;
    using RecordPtr = std::shared_ptr<tamsel::TarsStruct>;
    using Opt = std::optional<std::string>;
    // ReportEventTracking is bound raw, unlike the other functions here, because it walks its
    // table on the Lua stack itself and the values may be of mixed types.
    ClassBuilder<U>(L, "Tamsel.NetDataUtil")
        .StaticGetter("vipWeb", [] { return U::vipWeb; })
        .StaticGetter("rankWeb", [] { return U::rankWeb; })
        .Static("GetPellixStateId", [](RecordPtr s) { return U::GetPellixStateId(RecordAs<tamsel::PellixState>(s)); })
        .Static("GetRoomId", [](RecordPtr s) { return U::GetRoomId(RecordAs<tamsel::URoomStatus>(s)); })
        .Static("ShowNativeFriendWindow", [](bool show) { U::ShowNativeFriendWindow(show); })
        .Static("FinishCurPage", [] { U::FinishCurPage(); })
        .Static("UnityLoadEnd", [] { U::UnityLoadEnd(); })
        .Static("UserInfoChange", [] { U::UserInfoChange(); })
        .Static("UserBalanceChange", [] { U::UserBalanceChange(); })
        .Static("IssueState", [] { U::IssueState(); })
        .Static("ShowIMNativeUI", [](bool show) { U::ShowIMNativeUI(show); })
        .Static("OpenFriendTalk", [](RecordPtr user) { U::OpenFriendTalk(RecordAs<tamsel::UserBase>(user)); })
        .Static("OpenFriendUserCenter", [](int64_t uid) { U::OpenFriendUserCenter(uid); })
        .Static("OpenAudioRoome", [](int64_t roomId, int64_t msgId) { U::OpenAudioRoome(roomId, msgId); })
        .Static("OpenCommonPage",
                [](U::PageType page, RecordPtr user) { U::OpenCommonPage(page, RecordAs<tamsel::UserBase>(user)); })
        .Static("OpenRechargePage", [] { U::OpenRechargePage(); })
        .Static("OpenGivePage", [](RecordPtr sku) { U::OpenGivePage(RecordAs<tamsel::GoodsSku>(sku)); })
        .Static("OpenApplyRelationPage", [](int64_t uid) { U::OpenApplyRelationPage(uid); })
        .Static("OpenWebPage", [](std::string url) { U::OpenWebPage(url); })
        .Static("OpenChickInfoPage", [](int64_t uid) { U::OpenChickInfoPage(uid); })
        .Static("GetTalkFriendUid", [](std::string scene) { return U::GetTalkFriendUid(scene); })
        .Static("GetRelationUid", [] { return U::GetRelationUid(); })
        .Static("GetUserCardWebUrl", [] { return U::GetUserCardWebUrl(); })
        .Static("ShowToast",
                [](std::string msg, U::Gravity gravity, Opt subMsg) { U::ShowToast(msg, gravity, subMsg); })
        .Static("ShowCommonAlertInfo",
                [](Opt title, Opt content, Opt confirm, Opt cancel, int32_t type) {
                    U::ShowCommonAlertInfo(title, content, confirm, cancel, type);
                })
        .Static("SendFrameToNative", [](std::vector<uint8_t> frame) { U::SendFrameToNative(frame); })
        .Static("CheckNetStatus", [] { return U::CheckNetStatus(); })
        .Static("GetAudioPermisson", [] { return U::GetAudioPermisson(); })
        .Static("GetAudioOutputVol", [] { return U::GetAudioOutputVol(); })
        .Static("GenerateQRCode",
                [](std::string url, int32_t width, int32_t height) { return U::GenerateQRCode(url, width, height); })
        .Static("ShowInviteFriend", [](bool show) { U::ShowInviteFriend(show); })
        .Static("ShowRecommendUsers", [](bool show) { U::ShowRecommendUsers(show); })
        .Static("NowText", [] { return U::NowText(); })
        .StaticRaw("ReportEventTracking", ReportEventTracking);

    // userId and plenthId are cast up to TarsStruct, the pointer type that Send and the RecordPtr
    // parameters take. The cast shares ownership and copies no record.
    ClassBuilder<UserNetData>(L, "Tamsel.UserNetData")
        .StaticGetter("uid", [] { return UserNetData::uid(); })
        .StaticGetter("userId", [] { return std::static_pointer_cast<tamsel::TarsStruct>(UserNetData::userId()); })
        .StaticGetter("plenthId", [] { return std::static_pointer_cast<tamsel::TarsStruct>(UserNetData::plenthId()); })
        .StaticGetter("userCenterUid", [] { return UserNetData::userCenterUid; })
        .StaticGetter("userCenterMode", [] { return UserNetData::userCenterMode; })
        .Static("GetSign", [] { return UserNetData::GetSign(); })
        .Static("GetStateAnimName", [](int32_t state) {
            // find leaves the dictionary unchanged, where operator[] would add an empty entry for
            // an unknown state. Such a state gives an empty string, so scripts must test for that
            // and not for nil.
            auto it = UserNetData::stateAnimDict.find(state);
            return it == UserNetData::stateAnimDict.end() ? std::string() : it->second;
        });
}

}  // namespace

void RegisterNet(lua_State* L) {
    // Declaring TarsStruct as the base lets a call record go into Send, whose parameter has the
    // base type. flag is bound as a field, the other members as getters.
    ClassBuilder<HttpTars>(L, "Tamsel.HttpTars")
        .Base<tamsel::TarsStruct>()
        // HttpTars.New(funcId, request, responseRecordName or "", flag)
        .Static(
            "New",
            [](int funcId, std::shared_ptr<tamsel::TarsStruct> request, std::string responseType, std::string flag) {
                // The record name picks the constructor: New(7, request, "", "x") makes a call
                // without a record class, while "LiveRoom" as the third argument is first looked
                // up by RecordClass::Named.
                return responseType.empty()
                           ? std::make_shared<HttpTars>(funcId, request, flag)
                           : std::make_shared<HttpTars>(funcId, request, RecordClass::Named(responseType), flag);
            })
        .Field("flag", &HttpTars::flag)
        .Getter("funcId", &HttpTars::funcId)
        .Getter("funcName", &HttpTars::funcName)
        .Getter("reqTars", &HttpTars::reqTars)
        .Getter("rspTars", &HttpTars::rspTars)
        .Getter("errorCode", [](HttpTars& call) { return call.errorCode(); });
    // webRequest may be null, so every getter tests it and falls back to an empty string, false or
    // 0. An empty error alone is therefore no proof of success; isDone and responseCode have to be
    // read with it.
    ClassBuilder<HttpRequest>(L, "Tamsel.HttpRequest")
        .Getter("url", [](HttpRequest& r) { return r.webRequest ? r.webRequest->url() : std::string(); })
        .Getter("isDone", [](HttpRequest& r) { return r.webRequest && r.webRequest->isDone(); })
        .Getter("responseCode",
                [](HttpRequest& r) { return r.webRequest ? static_cast<int64_t>(r.webRequest->responseCode()) : 0; })
        .Getter("error", [](HttpRequest& r) { return r.webRequest ? r.webRequest->error() : std::string(); })
        .Getter("text", [](HttpRequest& r) { return r.webRequest ? r.webRequest->text() : std::string(); });
    // An onError handler gets the copy made in Send, so a script can keep it and call ToString
    // after the callback has ended.
    ClassBuilder<HttpError>(L, "Tamsel.HttpError")
        .Getter("Message", &HttpError::Message)
        .Getter("Code", &HttpError::Code)
        .Method("ToString", &HttpError::ToString);
    BindNetMgr(L);
    BindNetDataUtil(L);
}

}  // namespace Tamsel::Bindings
