package com.tamsel.app.unity;

/** The host's listener interface: the module implements it and the host calls it back. */
public interface AndroidJavaProxyListener {
    void onCastPush(String message);
    void onUserMuteAudio(int uid, boolean mute);
    void onActiveSpeaker(int uid);
    void onAudioVolumeIndication(String volumes);
    void onLoadSceneAsync(String sceneName);
    void findSelfFocus(long uid);
    void showRoleInfo(String config);
    void setPellixState(String message);
    void onJoinRoom(String liveRoom, boolean reconnect);
    void updateRoom(String liveRoom);
    void leaveRoom();
    void onTextChanged(String text);
    void commonAlertClickEvent(boolean isConfirm, int type);
    void captureFrame(int type);
    void onConnectStatus(int status);
    void onNetworkReachabilityStatusChanged(int status);
    void setCameraState(boolean isLock);
    void onPickImages(String assetsJson);
    void updateRoleAction();
    void onKeyboardHeightChanged(float height);
    void onUserNewFriend(long uid);
    void detectResult(String result);
    void onMusicsLoaded(String result);
    void chargeSuccess();
    void onUserLogin();
    void onBuyVipSuccess();
    void onUserGoldsConsumed();
    void onAppLanguageChanged(int lcid);
}
