/*
 * Runs the start-up as one coroutine, from the host environment to the loaded scripts, moving a
 * loading window's progress along. The steps share hasError: a failing step sets it and records a
 * text, and InitAsync goes on to the next only while it is false. Their order matters, since later
 * steps use what earlier ones prepared, such as the channel configuration for the catalog address.
 * A failed run ends in an alert whose retry button starts the whole sequence again, while a good
 * one closes the loading window and raises OnUpdateOver.
 */
#include "shell/hotupdate/HotUpdateMgr.h"

#include <exception>
#include <optional>

#include "bridge/NetMgr.h"
#include "bridge/TamselCallInfo.h"
#include "core/singleton/CoroutineHelper.h"
#include "platform/engine/Application.h"
#include "platform/engine/Console.h"
#include "platform/resources/Resources.h"
#include "platform/web/WebClient.h"
#include "platform/web/WebRequest.h"
#include "shell/config/AppChannelConfig.h"
#include "shell/config/ConfigMgr.h"
#include "shell/config/ConfigPathDefines.h"
#include "shell/i18n/I18N.h"
#include "shell/i18n/LangFile.h"
#include "shell/scripthost/ILRuntimeMgr.h"
#include "shell/windows/WindowMgr.h"
#include "shell/windows/Window_CommonAlert.h"
#include "shell/windows/Window_CommonLoading.h"

namespace Tamsel {
namespace {

std::string WithFileScheme(const std::string& path) {
    return path.find("file://") == std::string::npos ? "file://" + path : path;
}

// Each item is followed by a slash, the last one too: "en" and "zh" give "en/zh/", and an empty
// list gives an empty text.
std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += item + "/";
    return out;
}

// The bytes of a file of the packaged data folder, read with a web request; none, with the
// request's error, when it could not be read.
struct FileRead {
    // Being optional, it tells an empty file that was read (an empty string) from a read that
    // failed (no value).
    std::optional<std::string> bytes;
    std::string error;
};

// The path is taken by value so that it lives in the coroutine across its waits. The result is
// written through a reference, so the caller must keep out alive until the routine has ended.
Engine::Routine ReadPackagedFile(std::string path, FileRead& out) {
    auto request = Web::WebRequest::Get(WithFileScheme(path));
    request->Send();
    while (request->keepWaiting()) co_await Engine::NextFrame();
    if (request->result() == Web::WebResult::Success) {
        out.bytes = request->text();
    } else {
        out.error = request->error();
    }
}

}  // namespace

// Starts the run without waiting for its end, which isInit and OnUpdateOver report. The alert's
// retry button comes through here as well.
void HotUpdateMgr::Init() { Common::CoroutineHelper::Instance()->StartCoroutine(InitAsync()); }

void HotUpdateMgr::RecordInfo(const std::string& info) {
    updateInfoSB += info + "\n";
    Engine::Console::Log(info);
}

// lastError keeps only the newest text, the one the alert shows. updateInfoSB keeps growing and
// InitAsync does not clear it, so after a retry the log sent to the host also holds the failed
// run's lines.
void HotUpdateMgr::RecordErrorInfo(const std::string& errorInfo) {
    lastError = errorInfo;
    updateInfoSB += errorInfo + "\n";
    Engine::Console::LogError(errorInfo);
}

// The steps' catch blocks end here, which turns an exception into the same hasError state as an
// ordinary failure. A throw in InitConfigs is recorded as "InitConfigs Error: " and the reason.
void HotUpdateMgr::StepFailed(const std::string& step, const std::string& reason) {
    hasError = true;
    RecordErrorInfo(step + " Error: " + reason);
}

void HotUpdateMgr::SetProgress(float mark, bool tweening, const std::string& downloadText) {
    // The window is looked up anew on each call, so progress set while it is not open is simply
    // not drawn.
    if (auto loading = WindowMgr::Find<Window_CommonLoading>()) loading->SetProcess(mark, downloadText, tweening);
    if (progressObserver) progressObserver(mark, downloadText);
}

Engine::Routine HotUpdateMgr::InitAsync() {
    try {
        // Both flags are reset because a retry runs on the same object, where hasError is still
        // true from the failed run and would stop every step.
        isInit = false;
        hasError = false;
        // The packaged data folder is the one folder the run's file:// requests may read.
        Web::WebClient::Instance().SetFileRoot(ConfigPathDefines::PackagedDataFolder());
        WindowMgr::Open<Window_CommonLoading>(std::string(""));
        SetProgress(0, false);

        InitAppEnv();
        if (!hasError) {
            SetProgress(0.02f, true);
            InitBaseLang();
        }
        if (!hasError) {
            SetProgress(0.05f, true);
            if (auto loading = WindowMgr::Find<Window_CommonLoading>()) {
                loading->SetTipStr(I18N::GetStr("BaseCommon_Gengxinjichupeizhi"));
            }
            co_await Engine::NextFrame();
        }
        // Earlier errors have to be dealt with before CheckNetStatus, which sets hasError back to
        // false as soon as the network is reachable and would hide them.
        if (hasError) {
            ShowErrorAlert();
            co_return;
        }

        co_await CheckNetStatus();
        if (!hasError) {
            SetProgress(0.10f, true);
            co_await InitAppChannelConfig();
        }
        if (!hasError) {
            SetProgress(0.12f, true);
            co_await InitInPackageABs();
        }
        if (!hasError) {
            SetProgress(0.15f, true);
            co_await InitCatalog();
        }
        if (!hasError) {
            SetProgress(0.20f, true);
            // The range starts at the mark just set and ends below the next one, 0.90, so the
            // progress never runs backwards.
            co_await DownloadBaseResource(0.2f, 0.85f);
        }
        if (!hasError) co_await InitShaders();
        if (!hasError) {
            SetProgress(0.90f, true);
            co_await InitTMP_SpriteAssets();
        }
        if (!hasError) {
            SetProgress(0.92f, true);
            co_await InitConfigs();
        }
        if (!hasError) {
            SetProgress(0.94f, true);
            hasError = !I18N::ChangeLang(AppChannelConfig::Lang);
            if (hasError) RecordErrorInfo("Init language:" + AppChannelConfig::Lang + " failed!");
        }
        if (!hasError) {
            SetProgress(0.95f, true);
            co_await InitScripts();
        }
        if (hasError) {
            ShowErrorAlert();
            co_return;
        }

        // InitScripts ends once the script code is loaded; the resources of the scripts are waited
        // for separately, by the flag below.
        SetProgress(0.98f, true);
        while (!ILRuntimeMgr::Instance()->IsHotScriptResourceInit) co_await Engine::NextFrame();
        SetProgress(1.0f, true);
        co_await Engine::WaitForSeconds(kDoneWaitSeconds);

        // Set before OnUpdateOver is raised, so that its listeners already find the manager
        // initialised. The log goes out last and so includes the closing line recorded here.
        isInit = true;
        RecordInfo("Unity 初始化完毕！");
        WindowMgr::Close<Window_CommonLoading>(false);
        if (OnUpdateOver) OnUpdateOver.Invoke();
        SendLogToHost();
    } catch (const std::exception& e) {
        // Something the steps do not guard themselves threw: the run ends in the alert.
        StepFailed("InitAsync", e.what());
        ShowErrorAlert();
    }
}

// Offers two ways on: quit asks the host to close the app, and retry runs Init from the first
// step. The message is put together now, so it holds the lastError of this run.
void HotUpdateMgr::ShowErrorAlert() {
    Common::Action quit(
        // The network manager is made here when nothing has made it yet.
        [] { NetMgr::Instance().GetNativeCaller().OnOpenAction(TamselCallInfo::ACTION::QUIT_APP); }, this, "QuitApp");
    Common::Action retry([this] { Init(); }, this, "Init");
    WindowMgr::Open<Window_CommonAlert>(
        Window_CommonAlert::BtnMode::TwoBtn, I18N::GetStr("BaseCommon_Gengxinjichupeizhi"),
        I18N::GetStr("BaseCommon_GengxinjichupeizhiError") + ": " + lastError, I18N::GetStr("BaseCommon_Tuichu"),
        I18N::GetStr("BaseCommon_Chongshi"), quit, retry);
}

void HotUpdateMgr::SendLogToHost() {
    NetMgr::Instance().GetNativeCaller().OnUnityLog(kLogLevel, kLogTag, updateInfoSB);
}

void HotUpdateMgr::InitAppEnv() {
    try {
        AppChannelConfig::ReadHostEnvironment();
        Engine::Console::Log("InitAppEnv NativeChannel:" + AppChannelConfig::NativeChannel.value_or("") +
                             " NativeIsTestEnv:" + (AppChannelConfig::NativeIsTestEnv ? "True" : "False") +
                             " NativeLang:" + AppChannelConfig::NativeLang.value_or("") + " NativeSupportedLangs:" +
                             Joined(AppChannelConfig::NativeSupportedLangs.value_or(std::vector<std::string>{})));
    } catch (const std::exception& e) {
        hasError = true;
        RecordErrorInfo(std::string("InitAppEnv Error: ") + e.what());
    }
}

void HotUpdateMgr::InitBaseLang() {
    // A retry keeps the base texts that are already loaded. The flag is set only after parsing has
    // succeeded, so a missing or unreadable file is tried again.
    if (hasLoadBaseLangConfig) return;
    try {
        const std::string path =
            kBaseLangPathPrefix + AppChannelConfig::GetLangByNativeLang(AppChannelConfig::NativeLang);
        const std::optional<std::string> text = Resources::LoadText(path);
        if (!text) {
            hasError = true;
            RecordErrorInfo("Not find file " + path);
            return;
        }
        I18N::InitBaseLang(LangFile::ParseBaseLang(*text));
        hasLoadBaseLangConfig = true;
    } catch (const std::exception& e) {
        StepFailed("InitBaseLang", e.what());
    }
}

Engine::Routine HotUpdateMgr::CheckNetStatus() {
    checkNetCount = 0;
    for (;;) {
        ++checkNetCount;
        if (Engine::Application::internetReachability != Engine::NetworkReachability::NotReachable) {
            // Clears the error left by the failed checks before this one, so one success is enough
            // to go on.
            hasError = false;
            co_return;
        }
        hasError = true;
        // Tested before the wait, so the last check is not followed by a pause: a maximum of 3
        // would mean three checks and two waits.
        if (checkNetCount >= CheckNetMaxCount) break;
        co_await Engine::WaitForSeconds(kCheckNetIntervalSeconds);
    }
    RecordErrorInfo(I18N::GetStr("BaseCommon_NetError"));
}

Engine::Routine HotUpdateMgr::InitAppChannelConfig() {
    try {
        FileRead read;
        co_await ReadPackagedFile(ConfigPathDefines::AppChannelConfigPath(), read);
        if (!read.bytes) {
            hasError = true;
            RecordErrorInfo("InitAppChannelConfig uwr.error:" + read.error);
            co_return;
        }
        std::string refused;
        const auto* data = reinterpret_cast<const uint8_t*>(read.bytes->data());
        // The span points into read.bytes without copying, so read has to stay untouched until
        // Init returns.
        hasError = AppChannelConfig::Init(std::span<const uint8_t>(data, read.bytes->size()), &refused);
        // A file that cannot be read at all says why; a missing key is the plain line.
        if (hasError)
            RecordErrorInfo(refused.empty() ? "init AppChannelConfig failed"
                                            : "init AppChannelConfig failed: " + refused);
    } catch (const std::exception& e) {
        StepFailed("InitAppChannelConfig", e.what());
    }
}

Engine::Routine HotUpdateMgr::InitTMP_SpriteAssets() { co_return; }

Engine::Routine HotUpdateMgr::InitConfigs() {
    try {
        ConfigMgr::Instance().Init();
        while (!ConfigMgr::Instance().HasInit()) co_await Engine::NextFrame();
        // Read only after HasInit is true, when the outcome is settled.
        hasError = ConfigMgr::Instance().HasError();
        if (hasError) RecordErrorInfo("init Config failed");
    } catch (const std::exception& e) {
        StepFailed("InitConfigs", e.what());
    }
}

Engine::Routine HotUpdateMgr::InitScripts() {
    try {
        auto host = ILRuntimeMgr::Instance();
        host->Load();
        // The script host reports a failed load; the sequence ends in its alert then.
        while (!ILRuntimeMgr::Instance()->IsLoad() && !ILRuntimeMgr::Instance()->loadFailed()) {
            co_await Engine::NextFrame();
        }
        if (ILRuntimeMgr::Instance()->loadFailed()) {
            auto failed = ILRuntimeMgr::Instance();
            hasError = true;
            // The stage and the script host's own error become lastError, so the alert shows where
            // the load stopped.
            RecordErrorInfo(std::string("Load HotScriptDll failed at ") + ScriptLoadStageName(failed->failedStage()) +
                            ": " + failed->loadError());
        }
    } catch (const std::exception& e) {
        StepFailed("InitScripts", e.what());
    }
}

void HotUpdateMgr::ResetForTesting() {
    OnUpdateOver.Clear();
    progressObserver = nullptr;
    // Comes last, as no member may be used once the instance is destroyed.
    DestroyInstanceForTesting();
}

}  // namespace Tamsel
