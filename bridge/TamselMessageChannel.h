// The host callback receiver: each callback posts a closure with its arguments to the
// main-loop dispatcher and returns to the host; on the main loop, in posting order, the closure
// logs its line (tag "TamselMessageChannel"), decodes what it carries and broadcasts it under
// its event id, or hands it to the network manager or the scene manager. A closure that fails
// (a text that is not base64, bytes that are not the record) is logged as an exception and
// broadcasts nothing; the closures after it still run.
#pragma once

#include <memory>

#include "bridge/INetMgr.h"
#include "bridge/ITamselMessageChannel.h"
#include "platform/host/MainThreadDispatcher.h"

namespace Tamsel {

class TamselMessageChannel final : public ITamselMessageChannel {
public:
    static constexpr const char* TAG = "TamselMessageChannel";

    // On the main thread: takes its dispatcher, onto which every later callback is posted.
    explicit TamselMessageChannel(INetMgr* netMgr);

    // The main-loop dispatcher; set by the constructor.
    static inline Java::MainThreadDispatcher* mContext = nullptr;

    void onCastPush(const JavaString& message) override;
    void onUserMuteAudio(int32_t uid, bool mute) override;
    void onActiveSpeaker(int32_t uid) override;
    void onAudioVolumeIndication(const JavaString& volumes) override;
    void onLoadSceneAsync(const JavaString& sceneName) override;
    void findSelfFocus(int64_t uid) override;
    void showRoleInfo(const JavaString& config) override;
    void setPellixState(const JavaString& message) override;
    void joinRoom(const JavaString& liveRoom, bool reconnect) override;
    void updateRoom(const JavaString& liveRoom) override;
    void leaveRoom() override;
    void onTextChanged(const JavaString& text) override;
    void commonAlertClickEvent(bool isConfirm, int32_t type) override;
    void captureFrame(int32_t type) override;
    void onConnectStatus(int32_t status) override;
    void onNetworkReachabilityStatusChanged(int32_t status) override;
    void setCameraState(bool isLock) override;
    void onPickImages(const JavaString& assetsJson) override;
    void updateRoleAction() override;
    void onKeyboardHeightChanged(float height) override;
    void onUserNewFriend(int64_t uid) override;
    void detectResult(const JavaString& result) override;
    void onMusicsLoaded(const JavaString& result) override;
    void chargeSuccess() override;
    void onUserLogin() override;
    void onBuyVipSuccess() override;
    void onUserGoldsConsumed() override;
    void onAppLanguageChanged(int32_t lcid) override;

private:
    using Closure = Java::MainThreadDispatcher::Closure;
    static void Post(Closure closure);

    INetMgr* mNetMgr;
    // The callbacks without arguments post one shared closure each.
    std::shared_ptr<const Closure> leaveRoom_, updateRoleAction_, chargeSuccess_, onUserLogin_, onBuyVipSuccess_,
        onUserGoldsConsumed_;
};

}  // namespace Tamsel
