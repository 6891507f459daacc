// The module's start-up, from the first frame until the downloaded scripts run: the host
// environment, the packaged base texts, the network, the channel configuration, the packaged
// bundles, the catalogs, the base download (with the user's confirmation), the shaders, the
// tables, the language, the script assembly and the scripts' ready flag. Each step moves the
// loading window's bar to its mark; a step that fails ends the run in one alert offering to
// quit or to start again. The start-up log goes to the host as one line at the end of a run
// that completed.
//
//   HotUpdateMgr::OnUpdateOver += Common::Action(handler);
//   HotUpdateMgr::Instance().Init();
//
// Besides the failures every step reports, a failed script load (the script host's report)
// and an exception thrown inside any step end the run in the alert with the reason in
// lastError. The user's confirmation and the scripts' ready flag are waited for without end.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/content/LoadHandle.h"
#include "core/singleton/Singleton.h"
#include "platform/catalog/AsyncOperation.h"
#include "platform/catalog/ResourceLocation.h"
#include "platform/catalog/ShaderVariantCollection.h"
#include "platform/delegate/MulticastDelegate.h"
#include "platform/engine/Routine.h"
#include "platform/render/Shader.h"

namespace Tamsel {

class HotUpdateMgr : public Common::Singleton<HotUpdateMgr> {
public:
    static constexpr int CheckNetMaxCount = 100;
    static constexpr float kCheckNetIntervalSeconds = 0.1f;
    static constexpr float kDoneWaitSeconds = 0.2f;
    static constexpr const char* HOTSCRIPT_LABEL = "HotScriptDll";
    static constexpr const char* CONFIG_LABEL = "Config";
    static constexpr const char* SHADER_LABEL = "Shader";
    static constexpr const char* TMP_SPRITE_LABEL = "TMP_SpriteAssets";
    static constexpr const char* kBaseLangPathPrefix = "BaseLangConfigs/BaseLang_";
    // The log line's level and tag when it goes to the host.
    static constexpr int kLogLevel = 3;
    static constexpr const char* kLogTag = "HotUpdateMgr";

    // Raised when a run has completed, before the log goes to the host.
    static inline Common::MulticastDelegate<> OnUpdateOver;

    // Told each mark as the loading window's bar is sent to it, with its download text (the
    // headless host prints them; several marks may fall in one frame).
    static inline std::function<void(float mark, const std::string& downloadText)> progressObserver;

    std::string lastError;
    std::string updateInfoSB;  // the start-up log; never cleared
    bool isInit = false;
    bool hasError = false;
    int checkNetCount = 0;
    bool hasLoadBaseLangConfig = false;
    std::set<std::string> inPackageABs;
    bool isCatalogReady = false;

    // Starts a run (the routine InitAsync on CoroutineHelper) and returns.
    void Init();

    void RecordInfo(const std::string& info);
    void RecordErrorInfo(const std::string& errorInfo);

    // The seven keys of the base download, in order.
    static const std::vector<std::string>& BaseResourceKeys();
    // RemoteAAUrl / Channel / BuildMode / "Common/Android/catalog_<AddressableVersion_Common>.json".
    static std::string CommonCatalogAddress();

    // The load-address rewrite: a bundle listed in the packaged bundle list loads from the
    // packaged folder ("file://" + folder/key); every other location from its own address.
    std::string Addressables_InternalIdTransformFunc(const Catalog::ResourceLocation& location) const;

    // The steps, each run by InitAsync; public for the tests of one step.
    void InitAppEnv();
    void InitBaseLang();
    Engine::Routine CheckNetStatus();
    Engine::Routine InitAppChannelConfig();
    Engine::Routine InitInPackageABs();
    Engine::Routine InitCatalog();
    Engine::Routine UpdateCatalog();
    Engine::Routine DownloadBaseResource(float startProgress, float endProgress);
    Engine::Routine InitShaders();
    Engine::Routine InitTMP_SpriteAssets();
    Engine::Routine InitConfigs();
    Engine::Routine InitScripts();
    // Checks and downloads the script assembly's content alone; nothing calls it.
    Engine::Routine UpdateILRuntime();

    // Variants the shader step has compiled (or tried to, where the render device cannot draw).
    int warmedVariants = 0;

    // A fresh manager: flags, log, handlers and hooks dropped (tests).
    static void ResetForTesting();

private:
    friend class Common::Singleton<HotUpdateMgr>;
    HotUpdateMgr() = default;

    Engine::Routine InitAsync();
    // Ends a step that threw: the error flag and the reason in the log.
    void StepFailed(const std::string& step, const std::string& reason);
    void SetProgress(float mark, bool tweening, const std::string& downloadText = "");
    void ShowErrorAlert();
    void SendLogToHost();

    // The shaders and the variant collection stay loaded for the life of the process.
    std::vector<Catalog::AsyncOperationHandle<std::shared_ptr<Render::ShaderAsset>>> shaderLoads_;
    std::vector<std::shared_ptr<Common::LoadHandle<Catalog::ShaderVariantCollection>>> variantLoads_;
};

}  // namespace Tamsel
