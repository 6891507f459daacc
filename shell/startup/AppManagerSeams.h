// What AppManager reaches in parts of the module that come later or would make the
// libraries depend on each other in a circle (the start-up sequence opens the windows, and
// the windows hang off AppManager). Each is empty, and does nothing, until the part that
// provides it sets it; tests set their own.
#pragma once

#include <functional>
#include <string>

namespace Tamsel {

struct AppManagerSeams {
    // Starts the start-up sequence: HotUpdateMgr::Instance().Init().
    std::function<void()> startUpdate;
    // Adds the end-of-start-up handler to HotUpdateMgr's static event OnUpdateOver.
    std::function<void(std::function<void()> handler)> subscribeUpdateOver;
    // NetMgr::Instance() (made when missing), then its host call channel's OnOpenAction with
    // this action (a TamselCallInfo::ACTION; the end of start-up sends FINISH_CUR_PAGE, 6).
    std::function<void(int action)> openAction;
    // AppChannelConfig::GetUnityInfo(): the one-line build summary.
    std::function<std::string()> unityInfo;
    // NetMgr::Instance()'s host call channel: OnUnityInfo(text).
    std::function<void(const std::string& text)> sendUnityInfo;
    // NetMgr::Exist(): whether the network manager has been made. Makes nothing.
    std::function<bool()> netMgrExists;
    // NetMgr::Instance().OnApplicationQuit(), called only when netMgrExists says so.
    std::function<void()> netMgrApplicationQuit;
    // LitJsonExtends::RegistExtends(): the JSON float rule.
    std::function<void()> registerJsonExtends;
};

}  // namespace Tamsel
