// The host's callbacks, in the order of the receiver's interface. Each arrives on a host
// thread, where it only copies its arguments into a closure and posts it to the main loop;
// everything else happens there. A String the host passes may be null (none), which is not "".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Tamsel {

using JavaString = std::optional<std::string>;

class ITamselMessageChannel {
public:
    virtual ~ITamselMessageChannel() = default;

    virtual void onCastPush(const JavaString& message) = 0;
    virtual void onUserMuteAudio(int32_t uid, bool mute) = 0;
    virtual void onActiveSpeaker(int32_t uid) = 0;
    virtual void onAudioVolumeIndication(const JavaString& volumes) = 0;
    virtual void onLoadSceneAsync(const JavaString& sceneName) = 0;
    virtual void findSelfFocus(int64_t uid) = 0;
    virtual void showRoleInfo(const JavaString& config) = 0;
    virtual void setPellixState(const JavaString& message) = 0;
    // The host's onJoinRoom.
    virtual void joinRoom(const JavaString& liveRoom, bool reconnect) = 0;
    virtual void updateRoom(const JavaString& liveRoom) = 0;
    virtual void leaveRoom() = 0;
    virtual void onTextChanged(const JavaString& text) = 0;
    virtual void commonAlertClickEvent(bool isConfirm, int32_t type) = 0;
    virtual void captureFrame(int32_t type) = 0;
    virtual void onConnectStatus(int32_t status) = 0;
    virtual void onNetworkReachabilityStatusChanged(int32_t status) = 0;
    virtual void setCameraState(bool isLock) = 0;
    virtual void onPickImages(const JavaString& assetsJson) = 0;
    virtual void updateRoleAction() = 0;
    virtual void onKeyboardHeightChanged(float height) = 0;
    virtual void onUserNewFriend(int64_t uid) = 0;
    virtual void detectResult(const JavaString& result) = 0;
    virtual void onMusicsLoaded(const JavaString& result) = 0;
    virtual void chargeSuccess() = 0;
    virtual void onUserLogin() = 0;
    virtual void onBuyVipSuccess() = 0;
    virtual void onUserGoldsConsumed() = 0;
    virtual void onAppLanguageChanged(int32_t lcid) = 0;
};

}  // namespace Tamsel
