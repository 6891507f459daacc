/*
 * Fills the hooks through which separately built parts call each other, using small forwarding
 * functions. Installing them mostly stores callables: the target modules are looked up when a hook
 * is called, so InstallModuleWiring has to run before the first hook is used but does not itself
 * start an update or question the host.
 */
#include "shell/app/ModuleWiring.h"

#include <string>

#include "bridge/CallNativeEnvChannel.h"
#include "bridge/ISceneMgr.h"
#include "bridge/NetDataUtil.h"
#include "bridge/NetMgr.h"
#include "bridge/TamselCallInfo.h"
#include "platform/delegate/Delegate.h"
#include "shell/config/AppChannelConfig.h"
#include "shell/config/HostEnvironmentSeam.h"
#include "shell/hotupdate/HotUpdateMgr.h"
#include "shell/i18n/I18N.h"
#include "shell/scenes/SceneMgr.h"
#include "shell/scenes/SceneMgrBindings.h"
#include "shell/scripthost/LitJsonExtends.h"
#include "shell/startup/AppManager.h"
#include "shell/startup/AppSettings.h"
#include "shell/ui/UiServices.h"

namespace Tamsel::App {
namespace {

// The host callbacks' way to the scene modules; SceneMgr is made on first use.
class SceneRequests final : public ISceneMgr {
public:
    void LoadScene(const std::string& sceneName) override { SceneMgr::Instance()->LoadScene(sceneName); }
    bool ContainScene(const std::string& sceneName) override { return SceneMgr::ContainScene(sceneName); }
    void LoadRoleInfo(const std::string& config) override { SceneMgr::Instance()->LoadRoleInfo(config); }
};

std::string Text(const std::string& key) { return I18N::GetStr(key); }

}  // namespace

void InstallModuleWiring() {
    auto& seams = AppManager::Seams();
    seams.startUpdate = [] { HotUpdateMgr::Instance().Init(); };
    // Each call adds another handler to OnUpdateOver; earlier ones are not replaced.
    seams.subscribeUpdateOver = [](std::function<void()> handler) {
        HotUpdateMgr::OnUpdateOver += Common::Action(std::move(handler), nullptr, "OnHotUpdateOver");
    };
    seams.openAction = [](int action) {
        // The number is cast without a range check, so callers must pass a value of
        // TamselCallInfo::ACTION.
        NetMgr::Instance().GetNativeCaller().OnOpenAction(static_cast<TamselCallInfo::ACTION>(action));
    };
    seams.unityInfo = [] { return AppChannelConfig::GetUnityInfo(); };
    seams.sendUnityInfo = [](const std::string& text) { NetMgr::Instance().GetNativeCaller().OnUnityInfo(text); };
    seams.netMgrExists = [] { return NetMgr::Exist(); };
    seams.netMgrApplicationQuit = [] { NetMgr::Instance().OnApplicationQuit(); };
    seams.registerJsonExtends = [] { LitJsonExtends::RegistExtends(); };

    HostEnvironmentSeam::Set([] {
        // In the order the start-up asks: channel, test flag, language, supported languages.
        auto& env = CallNativeEnvChannel::Instance();
        // Filled by separate statements because they fix the order of the host calls; arguments of
        // a single function call would have no guaranteed order.
        HostEnvironmentAnswers answers;
        answers.channel = env.GetChannelEnv();
        answers.isTest = env.IsTestEnv();
        answers.lang = env.GetLangEnv();
        answers.supportedLangs = env.GetSupportedLangs();
        return answers;
    });
    CallNativeEnvChannel::I18NChangeLang = [](const std::string& lang) { I18N::ChangeLang(lang); };

    // Static because ISceneMgr is given its address, which must stay valid after this function
    // returns.
    static SceneRequests scenes;
    ISceneMgr::SetCurrent(&scenes);

    UiServices::GetStr = Text;
    // Reads the field at each call, so a build mode set later by the configuration file or the
    // scripts is seen.
    UiServices::BuildMode = [] { return AppChannelConfig::BuildMode; };
    NetMgr::I18NGetStr = Text;
    NetDataUtil::AppSettingsOfflineDebug = [] { return AppSettings::OfflineDebug; };

    RegisterSceneMgrBindings();
}

}  // namespace Tamsel::App
