// Every call from the module into its host app, in the order of the host's interface. Each is
// one synchronous call of the host object's method, on the main thread. Without a host object
// every operation does nothing or gives its fixed default. Records from the host arrive as
// base64 of their bare encoding (a bad text or record raises its error to the caller), records
// and maps to the host travel as JSON, and what the host's method throws reaches the caller.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bridge/HostJson.h"
#include "bridge/TamselCallInfo.h"
#include "protocol/rooms/LiveRooms.h"
#include "protocol/rooms/Seats.h"
#include "protocol/shared/Identity.h"
#include "protocol/shared/User.h"

namespace Tamsel {

class ICallNativeChannel {
public:
    using ACTION = TamselCallInfo::ACTION;
    using Gravity = TamselCallInfo::Gravity;
    using ShareSource = TamselCallInfo::ShareSource;
    using CommonAlertInfo = TamselCallInfo::CommonAlertInfo;

    virtual ~ICallNativeChannel() = default;

    virtual void OnUnityLog(int logLevel, const std::string& tag, const std::string& log) = 0;
    virtual void OnOpenAction(ACTION action) = 0;
    // The frame goes as base64 text.
    virtual void OnSendWsMessage(std::span<const uint8_t> data) = 0;
    // The parameters go as a JSON object, or "" when there are none.
    virtual void OnEvent(const std::string& eventId, const std::optional<StringMap>& eventParams) = 0;
    virtual void RegCastProto(std::span<const int32_t> uris) = 0;
    virtual void UnRegCastProto(std::span<const int32_t> uris) = 0;
    virtual std::shared_ptr<tamsel::UserId> GetUserId() = 0;
    virtual std::shared_ptr<tamsel::PlenthId> GetPlenthId() = 0;
    // The network manager's temporary user record while it holds, else the host's.
    virtual std::shared_ptr<tamsel::UserBase> GetUserBase() = 0;
    virtual void SetLiveRoomUserSelected(int64_t uid) = 0;
    // Announces every packet number of the packet table, then hands the host the listener.
    virtual void RegisterProxy() = 0;
    virtual std::string GetSign() = 0;
    virtual void ShowToast(const std::string& title, Gravity gravity) = 0;
    virtual void ShowToast(const std::string& title, const std::string& message, Gravity gravity) = 0;
    virtual void ShowCommonAlert(const CommonAlertInfo& info) = 0;
    // None when the host is in no room.
    virtual std::shared_ptr<tamsel::LiveRoom> GetCurLiveRoom() = 0;
    virtual std::vector<std::shared_ptr<tamsel::SeatUser>> GetOnSeatsByRoom() = 0;
    virtual StringMap GetSceneConfigs(const std::string& sceneName) = 0;
    virtual bool GetAudioPermission() = 0;
    virtual float GetAudioOutputVol() = 0;
    virtual void OnCaptureFrameCallback(const std::string& frame) = 0;
    // A NetworkReachabilityStatus number.
    virtual int32_t IsNetworkReachabilityStatus() = 0;
    // The record goes as JSON ("null" for none).
    virtual void HandleSeatState(const std::shared_ptr<const tamsel::SeatUser>& obj) = 0;
    virtual SeatMap GetSeatListByRoom() = 0;
    virtual void PickImages(int32_t maxImageCount) = 0;
    virtual void OpenSharePanel(ShareSource source, const std::string& link, const std::string& imgFrame) = 0;
    virtual void OpenPublishImagePanel(const std::string& imgFrame) = 0;
    virtual void ShowRecommendUsers(bool show) = 0;
    virtual void ShowInviteFriend(bool show) = 0;
    virtual std::string GenerateQRCode(const std::string& url, int32_t width, int32_t height) = 0;
    virtual void OpenCommonPage(const StringMap& configs) = 0;
    virtual void Vibrate(float lastTime, float strength) = 0;
    virtual void OnUnityInfo(const std::string& info) = 0;
    virtual bool StartDetect() = 0;
    // Always true.
    virtual bool StopDetect() = 0;
    // Does nothing.
    virtual void PickMusics() = 0;
    virtual void LoadMusics() = 0;
    virtual bool GetAudioPermissionStatus() = 0;
};

}  // namespace Tamsel
