#include "bridge/NetMgr.h"

#include <exception>
#include <utility>

#include "bridge/CallNativeChannel.h"
#include "bridge/HostLogForwarder.h"
#include "bridge/NetDataUtil.h"
#include "bridge/TamselCallInfo.h"
#include "bridge/TamselMessageChannel.h"
#include "bridge/TamselNetConfig.h"
#include "bridge/TamselPackConvter.h"
#include "core/cipher/ArgumentException.h"
#include "core/events/EventCenter.h"
#include "core/log/UnityLogHelper.h"
#include "net/HttpTarsHooks.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"

namespace Tamsel {

using Common::UnityLogHelper;

NetMgr::NetMgr() {
    // 1. The receiver first: it takes this thread's dispatcher before any callback can come.
    mTamselMessageChannel = std::make_unique<TamselMessageChannel>(this);
    // 2. The host call channel makes the host's object.
    auto channel = std::make_unique<CallNativeChannel>(this);
    ICallNativeChannel* caller = channel.get();
    mCallNativeChannel = std::move(channel);
    // 3. The packet numbers, then the listener, to the host.
    mCallNativeChannel->RegisterProxy();
    // 4. Every log line also goes to the host.
    UnityLogHelper::nativeLogCallback = HostLogForwarder(*caller);
    // 5. So do engine exceptions.
    logSubscription_ = Engine::Console::Subscribe(UnityLogHelper::ApplicationLogCallback);
    // 6. The gateway address from the host, else the built-in test gateway.
    const std::optional<std::string> hostUrl = GatewayUrlFromHost(*mCallNativeChannel);
    if (!hostUrl) UnityLogHelper::Error(kMissingHttpUrl);
    // 7. The gateway channel, whose replies come back through Receive.
    httpTarsChannel =
        std::make_unique<HttpTarsChannel>([this](const std::shared_ptr<HttpTars>& call) { Receive(call); },
                                          hostUrl.value_or(TamselNetConfig::HttpTestURL), TamselNetConfig::HttpServant);
    HttpTarsHooks::showTopToast = [caller](const std::string& title) {
        caller->ShowToast(title, TamselCallInfo::Gravity::Top);
    };
    HttpTarsHooks::getStr = [](const std::string& key) { return I18NGetStr ? I18NGetStr(key) : key; };

    INetMgr::SetExisting(this);
}

std::optional<std::string> NetMgr::GatewayUrlFromHost(ICallNativeChannel& channel) {
    try {
        const StringMap configs = channel.GetSceneConfigs("");
        const auto it = configs.find(TamselCallInfo::kSceneConfigsKey_HttpUrl);
        if (it != configs.end()) return it->second;
    } catch (const std::exception& e) {
        // The host's answer could not be read: the same as no address, once its cause is logged.
        UnityLogHelper::Error(std::string("getSceneConfigs failed: ") + e.what());
    }
    return std::nullopt;
}

void NetMgr::Send(const std::shared_ptr<tamsel::TarsStruct>& req) { Send(req, nullptr, nullptr); }

void NetMgr::Send(const std::shared_ptr<tamsel::TarsStruct>& req, RspHandler rspHandler, ErrorHandler errorHandler) {
    if (!req) throw Common::ArgumentException("NetMgr.Send: the record is none");
    if (auto call = std::dynamic_pointer_cast<HttpTars>(req)) {
        httpTarsChannel->Send(std::move(call), std::move(rspHandler), std::move(errorHandler));
        return;
    }
    mCallNativeChannel->OnSendWsMessage(TamselPackConvter::Wrap(*req));
}

void NetMgr::Receive(const std::shared_ptr<tamsel::TarsStruct>& rsp) {
    if (!rsp) throw Common::ArgumentException("NetMgr.Receive: the record is none");
    if (auto call = std::dynamic_pointer_cast<HttpTars>(rsp)) {
        Common::EventCenter::Broadcast(call->funcId, call);
        return;
    }
    Common::EventCenter::Broadcast(TamselNetConfig::GetUriByTars(*rsp), rsp);
}

void NetMgr::SetTemporaryUserBase(std::shared_ptr<tamsel::UserBase> userBase, float deadline) {
    tempUserBase = std::move(userBase);
    validTime = deadline;
}

std::shared_ptr<tamsel::UserBase> NetMgr::GetTemporaryUserBase() {
    const float now = Engine::Engine::HasCurrent() ? Engine::Time::time() : 0.0f;
    return now <= validTime ? tempUserBase : nullptr;
}

void NetMgr::ResetForTesting() {
    if (Exist()) {
        Engine::Console::Unsubscribe(Instance().logSubscription_);
        if (INetMgr::Existing() == &Instance()) INetMgr::SetExisting(nullptr);
    }
    UnityLogHelper::nativeLogCallback = nullptr;
    HttpTarsHooks::ResetForTesting();
    NetDataUtil::_channel = nullptr;
    DestroyInstanceForTesting();
}

}  // namespace Tamsel
