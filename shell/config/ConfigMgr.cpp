/*
 * Runs the configuration load as a chain of coroutines: the manifest, then the tables it names,
 * then the build summary record. Each step waits in LoadText, checks the result with AssetOrError,
 * takes what it needs and releases the handle. Reported failures do not stop the chain, so a
 * caller that sees HasInit must still ask HasError.
 */
#include "shell/config/ConfigMgr.h"

#include "core/content/ResManager.h"
#include "core/log/UnityLogHelper.h"
#include "core/singleton/CoroutineHelper.h"
#include "shell/config/AppChannelConfig.h"
#include "shell/config/AppMiscConfig.h"
#include "shell/config/ConfigPathDefines.h"
#include "shell/config/TableAsset.h"
#include "shell/config/TextForms.h"
#include "shell/i18n/I18N.h"

namespace Tamsel {
namespace {

using Catalog::TextAsset;
using Common::ResManager;
using Common::UnityLogHelper;

// Loads a text asset through the content loader and waits, a frame at a time, until the
// handle reports completion.
Engine::Routine LoadText(std::string path, ConfigMgr::TextHandle& handle) {
    // The path is a by-value parameter, so the coroutine frame owns it across the waits. The
    // handle belongs to the caller, which must keep it alive until the routine ends.
    handle = ResManager::Instance().LoadAssetAsync<TextAsset>(path);
    while (!handle->IsComplete()) co_await Engine::NextFrame();
}

}  // namespace

std::shared_ptr<Catalog::TextAsset> ConfigMgr::AssetOrError(const TextHandle& handle, const std::string& errorLine) {
    auto asset = handle->result();
    // On success the handle is left loaded, and the caller has to release it when done with the
    // asset.
    if (!asset) {
        UnityLogHelper::Error(errorLine);
        ResManager::Instance().Release(handle);
        hasError_ = true;
    }
    return asset;
}

void ConfigMgr::Init() { Common::CoroutineHelper::Instance()->StartCoroutine(LoadRun()); }

Engine::Routine ConfigMgr::LoadRun() {
    // Both flags are cleared before the first step, so a new run does not show the outcome of the
    // one before.
    hasInit_ = false;
    hasError_ = false;
    co_await LoadManifest();
    co_await LoadTables();
    co_await LoadAppMiscConfig();
    // Set last: whoever waits for it then finds hasError_ and the tables final for this run.
    hasInit_ = true;
}

Engine::Routine ConfigMgr::LoadManifest() {
    // Dropped first, so that a run whose manifest fails to load does not go on to load the
    // previous run's tables.
    configManifest.reset();
    TextHandle handle;
    co_await LoadText(ConfigPathDefines::ConfigManifestPath(), handle);
    const auto asset = AssetOrError(handle, "ConfigManifest 配置文件加载出错！");
    if (!asset) co_return;
    std::string error;
    configManifest = ConfigManifest::FromJson(asset->text(), error);
    ResManager::Instance().Release(handle);
    if (!configManifest) {
        UnityLogHelper::Error("ConfigManifest is not valid: " + error);
        hasError_ = true;
    }
}

Engine::Routine ConfigMgr::LoadTables() {
    if (!configManifest) co_return;
    // A copy, because the loop waits between tables and the public configManifest could be
    // replaced meanwhile.
    const std::vector<std::string> names = configManifest->classConfigList;
    for (const std::string& name : names) {
        // The class name is also the file name: PoseAniConfigMgr gives
        // "Assets/ExportConfigs/PoseAniConfigMgr.txt".
        const std::string path = std::string(ConfigPathDefines::CONFIG_EXPORT_PATH) + name + ".txt";
        TextHandle handle;
        co_await LoadText(path, handle);
        const auto asset = AssetOrError(handle, name + " 配置文件加载出错！");
        // One missing table sets hasError_ but does not keep the others from loading.
        if (!asset) continue;
        const std::string bytes = asset->bytes();
        ResManager::Instance().Release(handle);
        const std::string error = InstallTable(name, bytes);
        // A table that InstallTable refuses is only logged; hasError_ stays as it was.
        if (!error.empty())
            UnityLogHelper::Error("ConfigMgr InitPerConfig Error, asset path = " + path + ", error = " + error);
    }
}

std::string ConfigMgr::InstallTable(const std::string& className, const std::string& bytes) {
    const TableAssetRead read = ReadTableAsset(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    if (!read.table) return read.error;
    const ConfigTableClass* tableClass = FindConfigTableClass(className);
    if (!tableClass) return "no table class is named " + className;
    // The manifest's name picks the class, and store then checks that the asset really holds an
    // object of that class.
    if (!tableClass->store(read.table)) {
        return std::string("the asset holds a ") + read.table->ClassName() + ", not a " + className;
    }
    // Keyed by the same type_index that Get looks up with typeid(T).
    if (!mgrsDic.emplace(tableClass->type, read.table).second) return className + " is loaded already";
    return "";
}

Engine::Routine ConfigMgr::LoadAppMiscConfig() {
    TextHandle handle;
    co_await LoadText(ConfigPathDefines::AppMiscConfigPath(), handle);
    const auto asset = AssetOrError(handle, "AppMiscConfig 配置文件加载出错！");
    if (!asset) co_return;
    std::string error;
    auto record = AppMiscConfig::FromJson(asset->text(), error);
    if (record) {
        // Replaced only by a valid record; a refused file leaves the earlier one in place.
        AppMiscConfig::instance = record;
        UnityLogHelper::Info("git version = " + record->git_version.value_or(""));
    } else {
        UnityLogHelper::Error("AppMiscConfig is not valid: " + error);
        hasError_ = true;
    }
    ResManager::Instance().Release(handle);
}

Engine::Routine ConfigMgr::InitCurLangConfig() {
    const std::string file = "Lang_" + AppChannelConfig::Lang + ".txt";
    TextHandle handle;
    co_await LoadText(JoinPath(ConfigPathDefines::CONFIG_EXPORT_PATH, file), handle);
    const auto asset = AssetOrError(handle, file + " 配置文件加载出错！");
    if (!asset) co_return;
    I18N::Init(I18N::ResolveLangText(asset->text()));
    ResManager::Instance().Release(handle);
}

}  // namespace Tamsel
