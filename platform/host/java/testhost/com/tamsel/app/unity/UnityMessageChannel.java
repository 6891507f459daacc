package com.tamsel.app.unity;

import com.tamsel.testhost.TestHost;

/** The test host's call object: scripted answers, every call recorded with its signature. */
public class UnityMessageChannel {
    public UnityMessageChannel() { TestHost.constructing(UnityMessageChannel.class.getName()); }

    public void onUnityLog(int logLevel, String tag, String log) { call("onUnityLog", logLevel, tag, log); }
    public void onUnityOpenAction(int action) { call("onUnityOpenAction", action); }
    public void onUnityWssMessage(String message) { call("onUnityWssMessage", message); }
    public void OnEvent(String eventId, String eventParams) { call("OnEvent", eventId, eventParams); }
    public void regCastProto(int[] uris) { call("regCastProto", uris); }
    public void unRegCastProto(int[] uris) { call("unRegCastProto", uris); }
    public String getUserId() { return (String) call("getUserId"); }
    public String getPlenthId() { return (String) call("getPlenthId"); }
    public String getUserBase() { return (String) call("getUserBase"); }
    public void setLiveRoomUserSelected(long uid) { call("setLiveRoomUserSelected", uid); }
    public void onRegisterAndroidJavaProxy(AndroidJavaProxyListener listener) {
        call("onRegisterAndroidJavaProxy", listener);
        TestHost.setListener(listener);
    }
    public String getSign() { return (String) call("getSign"); }
    public void showToast(String title, String message, int gravity) { call("showToast", title, message, gravity); }
    public void showCommonAlert(String info) { call("showCommonAlert", info); }
    public String getLiveRoom() { return (String) call("getLiveRoom"); }
    public String getOnSeatsByRoom() { return (String) call("getOnSeatsByRoom"); }
    public String getSceneConfigs(String sceneName) { return (String) call("getSceneConfigs", sceneName); }
    public boolean getAudioPermission() { return TestHost.bool(call("getAudioPermission")); }
    public float getAudioOutputVol() { return TestHost.real(call("getAudioOutputVol")); }
    public void onCaptureFrameCallback(String frame) { call("onCaptureFrameCallback", frame); }
    public int isNetworkReachabilityStatus() { return TestHost.integer(call("isNetworkReachabilityStatus")); }
    public void handleSeatState(String seatUser) { call("handleSeatState", seatUser); }
    public String getTypeIdxSeatMap() { return (String) call("getTypeIdxSeatMap"); }
    public void pickImages(int maxImageCount) { call("pickImages", maxImageCount); }
    public void openSharePanel(int source, String link, String imgFrame) { call("openSharePanel", source, link, imgFrame); }
    public void openPublishImagePanel(String imgFrame) { call("openPublishImagePanel", imgFrame); }
    public void showRecommendUsers(boolean show) { call("showRecommendUsers", show); }
    public void showInviteFriend(boolean show) { call("showInviteFriend", show); }
    public String generateQRCode(String url, int width, int height) { return (String) call("generateQRCode", url, width, height); }
    public void openCommonPage(String configs) { call("openCommonPage", configs); }
    public void vibrate(float lastTime, float strength) { call("vibrate", lastTime, strength); }
    public void onUnityInfo(String info) { call("onUnityInfo", info); }
    public boolean startDetect() { return TestHost.bool(call("startDetect")); }
    public void stopDetect() { call("stopDetect"); }
    public void loadMusics() { call("loadMusics"); }
    public boolean getAudioPermissionStatus() { return TestHost.bool(call("getAudioPermissionStatus")); }
    public void openRoleStatusConfirmPanel(String imgFrame) { call("openRoleStatusConfirmPanel", imgFrame); }
    public String detect(String imgData, int imageFormat, int orientation, int imageWidth, int imageHeight) { return (String) call("detect", imgData, imageFormat, orientation, imageWidth, imageHeight); }

    private static Object call(String name, Object... args) { return TestHost.call(UnityMessageChannel.class, name, args); }
}
