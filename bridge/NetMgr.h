// The network manager: the one process-wide owner of the host call channel, the host
// callback receiver and the gateway channel. It routes each outgoing record to its road (a
// gateway call to the gateway, any other record to the host's long connection as a frame) and
// broadcasts each completed gateway call under its function number and each pushed record
// under its packet number. Making it connects the module to its host: from then on log lines
// and engine exceptions also reach the host. Main thread only.
//
//   auto call = std::make_shared<HttpTars>(HttpTarsDefine::getRoomById, request,
//                                          RecordClass::Of<tamsel::LiveRoom>(), "");
//   NetMgr::Instance().Send(call, onReply, onError);       // the gateway
//   NetMgr::Instance().Send(std::make_shared<tamsel::TSendIMMessageReq>());  // the host
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "bridge/ICallNativeChannel.h"
#include "bridge/INetMgr.h"
#include "bridge/ITamselMessageChannel.h"
#include "core/singleton/Singleton.h"
#include "net/HttpError.h"
#include "net/HttpTars.h"
#include "net/HttpTarsChannel.h"
#include "platform/tars/TarsStruct.h"
#include "protocol/shared/User.h"

namespace Tamsel {

class NetMgr final : public Common::Singleton<NetMgr>, public INetMgr {
public:
    static constexpr const char* kMissingHttpUrl = "Error:未能从原生拿到 TamselCallInfo.kSceneConfigsKey_HttpUrl！";

    using RspHandler = HttpTarsChannel::RspTarsHandler;
    using ErrorHandler = HttpChannel::ErrorHandler;

    // The text of a key in the current language, for the gateway channel's toasts. The
    // localisation service sets it; until then a key is its own text.
    static inline std::function<std::string(const std::string& key)> I18NGetStr;

    ICallNativeChannel& GetNativeCaller() override { return *mCallNativeChannel; }
    ITamselMessageChannel& GetCSharpRecvier() override { return *mTamselMessageChannel; }

    // A gateway call (an HttpTars) goes to the gateway with both handlers; any other record
    // goes to the host as a long-connection frame and the handlers are not used. A record
    // that is none raises Common::ArgumentException, as does a gateway call without a request
    // record (nothing is queued).
    void Send(const std::shared_ptr<tamsel::TarsStruct>& req);
    void Send(const std::shared_ptr<tamsel::TarsStruct>& req, RspHandler rspHandler, ErrorHandler errorHandler);

    // A gateway call is broadcast under its function number with the whole call as its
    // argument; any other record under its packet number, typed as the record base.
    void Receive(const std::shared_ptr<tamsel::TarsStruct>& rsp) override;

    // The record answers in place of the host's up to and including the game time validTime
    // (seconds).
    void SetTemporaryUserBase(std::shared_ptr<tamsel::UserBase> userBase, float validTime);
    std::shared_ptr<tamsel::UserBase> GetTemporaryUserBase() override;

    // The application entry calls it when the process quits; there is nothing to do.
    void OnApplicationQuit() {}

    const HttpTarsChannel& httpChannel() const { return *httpTarsChannel; }

    // Drops the instance and undoes what making it switched on: the host log hook, the
    // exception hook, the gateway channel's hooks and the facade's cached channel (tests only).
    static void ResetForTesting();

private:
    friend class Common::Singleton<NetMgr>;
    NetMgr();
    // The address "kSceneConfigsKey_HttpUrl" of the scene ""; none when the host names none or
    // its answer cannot be read (its cause logged).
    static std::optional<std::string> GatewayUrlFromHost(ICallNativeChannel& channel);

    std::unique_ptr<ICallNativeChannel> mCallNativeChannel;
    std::unique_ptr<ITamselMessageChannel> mTamselMessageChannel;
    std::unique_ptr<HttpTarsChannel> httpTarsChannel;
    std::shared_ptr<tamsel::UserBase> tempUserBase;
    float validTime = 0;

    int logSubscription_ = 0;  // the exception hook on the engine's log notification
};

}  // namespace Tamsel
