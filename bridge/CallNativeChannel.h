// The host call channel: one host object of com.tamsel.app.unity.UnityMessageChannel, made
// through the current host bridge, and each operation one call of its method by name.
// A text answer that is null reads as "".
#pragma once

#include <memory>

#include "bridge/ICallNativeChannel.h"
#include "bridge/INetMgr.h"
#include "platform/host/HostBridge.h"

namespace Tamsel {

class CallNativeChannel final : public ICallNativeChannel {
public:
    static constexpr const char* kHostClass = "com.tamsel.app.unity.UnityMessageChannel";

    // Makes the host object; without a host bridge, or when the class cannot be made, there is none.
    explicit CallNativeChannel(INetMgr* netMgr);

    bool hasHost() const { return mUnityMessageChannel != nullptr; }

    void OnUnityLog(int logLevel, const std::string& tag, const std::string& log) override;
    void OnOpenAction(ACTION action) override;
    void OnSendWsMessage(std::span<const uint8_t> data) override;
    void OnEvent(const std::string& eventId, const std::optional<StringMap>& eventParams) override;
    void RegCastProto(std::span<const int32_t> uris) override;
    void UnRegCastProto(std::span<const int32_t> uris) override;
    std::shared_ptr<tamsel::UserId> GetUserId() override;
    std::shared_ptr<tamsel::PlenthId> GetPlenthId() override;
    std::shared_ptr<tamsel::UserBase> GetUserBase() override;
    void SetLiveRoomUserSelected(int64_t uid) override;
    void RegisterProxy() override;
    std::string GetSign() override;
    void ShowToast(const std::string& title, Gravity gravity) override;
    void ShowToast(const std::string& title, const std::string& message, Gravity gravity) override;
    void ShowCommonAlert(const CommonAlertInfo& info) override;
    std::shared_ptr<tamsel::LiveRoom> GetCurLiveRoom() override;
    std::vector<std::shared_ptr<tamsel::SeatUser>> GetOnSeatsByRoom() override;
    StringMap GetSceneConfigs(const std::string& sceneName) override;
    bool GetAudioPermission() override;
    float GetAudioOutputVol() override;
    void OnCaptureFrameCallback(const std::string& frame) override;
    int32_t IsNetworkReachabilityStatus() override;
    void HandleSeatState(const std::shared_ptr<const tamsel::SeatUser>& obj) override;
    SeatMap GetSeatListByRoom() override;
    void PickImages(int32_t maxImageCount) override;
    void OpenSharePanel(ShareSource source, const std::string& link, const std::string& imgFrame) override;
    void OpenPublishImagePanel(const std::string& imgFrame) override;
    void ShowRecommendUsers(bool show) override;
    void ShowInviteFriend(bool show) override;
    std::string GenerateQRCode(const std::string& url, int32_t width, int32_t height) override;
    void OpenCommonPage(const StringMap& configs) override;
    void Vibrate(float lastTime, float strength) override;
    void OnUnityInfo(const std::string& info) override;
    bool StartDetect() override;
    bool StopDetect() override;
    void PickMusics() override;
    void LoadMusics() override;
    bool GetAudioPermissionStatus() override;

    // Two more calls that stand on the class alone.
    void OpenRoleStatusConfirmPanel(const std::string& imgFrame);
    std::string Detect(const std::string& imgData, int32_t imageFormat, int32_t orientation, int32_t imageWidth,
                       int32_t imageHeight);

private:
    INetMgr* mNetMgr;
    std::shared_ptr<Java::HostBridge> bridge_;  // the one the host object was made through
    std::shared_ptr<Java::HostObject> mUnityMessageChannel;
    std::shared_ptr<Java::HostProxy> listener_;  // held for as long as the host may call it
};

}  // namespace Tamsel
