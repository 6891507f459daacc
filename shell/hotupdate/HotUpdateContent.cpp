// The content steps of the start-up: the packaged bundle list and the load-address rewrite,
// the common catalog and the catalog update, the base download with its confirmation, the
// shaders, and the script assembly's content alone.
#include <algorithm>
#include <exception>
#include <set>
#include <sstream>

#include "core/content/ResManager.h"
#include "core/singleton/CoroutineHelper.h"
#include "platform/catalog/ContentCatalog.h"
#include "platform/engine/Console.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/web/WebRequest.h"
#include "shell/config/AppChannelConfig.h"
#include "shell/config/ConfigPathDefines.h"
#include "shell/hotupdate/GeneralUtils.h"
#include "shell/hotupdate/HotUpdateMgr.h"
#include "shell/i18n/I18N.h"
#include "shell/windows/WindowMgr.h"
#include "shell/windows/Window_CommonAlert.h"

namespace Tamsel {
namespace {

using Catalog::AsyncOperationStatus;
using Catalog::AsyncOperationStatusName;
using Catalog::ContentCatalog;

std::string WithFileScheme(const std::string& path) {
    return path.find("file://") == std::string::npos ? "file://" + path : path;
}

// Path components joined with one separator between each two.
std::string JoinPath(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& part : parts) {
        // A separator is added only where neither side brings one, so "a" and "b" give "a/b", as
        // do "a/" and "b". While out is still empty none is added, which keeps a leading slash out
        // of the result.
        if (!out.empty() && out.back() != '/' && !part.starts_with("/")) out += '/';
        out += part;
    }
    return out;
}

std::string Trimmed(const std::string& text) {
    const char* space = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(space);
    // Text of nothing but white space ends here; substr with npos as its start would throw.
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace

// The size query and the download both take their keys from here, so the size the user confirms is
// asked for the same content that is then fetched. The list is built on the first call and shared
// afterwards.
const std::vector<std::string>& HotUpdateMgr::BaseResourceKeys() {
    static const std::vector<std::string> keys = {HOTSCRIPT_LABEL, CONFIG_LABEL, SHADER_LABEL, TMP_SPRITE_LABEL,
                                                  "FashionConfig", "Base_Face",  "Base_Body"};
    return keys;
}

// All the variable parts come from AppChannelConfig, so the channel configuration has to be read
// before the catalog step. A version of "1.2" ends the address in
// "Common/Android/catalog_1.2.json".
std::string HotUpdateMgr::CommonCatalogAddress() {
    return JoinPath({AppChannelConfig::RemoteAAUrl, AppChannelConfig::Channel, AppChannelConfig::BuildMode,
                     "Common/Android/catalog_" + AppChannelConfig::AddressableVersion_Common + ".json"});
}

Engine::Routine HotUpdateMgr::InitInPackageABs() {
    try {
        // A retry runs this step again on the same object, so names from an earlier run are
        // dropped first.
        inPackageABs.clear();
        const std::string path = WithFileScheme(ConfigPathDefines::InPackageABsRecordFilePath());
        Engine::Console::Log("filePath = " + path);
        auto request = Web::WebRequest::Get(path);
        request->Send();
        while (request->keepWaiting()) co_await Engine::NextFrame();
        if (request->result() != Web::WebResult::Success) {
            hasError = true;
            RecordErrorInfo("InitInPackageABs Error: " + request->error());
            co_return;
        }
        // One bundle name stands on each line. The names are later compared with PrimaryKey as
        // whole strings, so each line is trimmed as well; otherwise the "\r" of a file with
        // Windows line ends would stay on the name and it would never match.
        std::istringstream lines(Trimmed(request->text()));
        for (std::string line; std::getline(lines, line);) {
            line = Trimmed(line);
            if (!line.empty()) inPackageABs.insert(line);
        }
    } catch (const std::exception& e) {
        StepFailed("InitInPackageABs", e.what());
    }
}

// Chooses where a location is loaded from. Only a location whose Data is BundleRequestOptions and
// whose PrimaryKey is in the packaged list is sent to the packaged folder; without either, the
// InternalId passes through unchanged. InitInPackageABs must therefore have filled the list before
// the catalog asks.
std::string HotUpdateMgr::Addressables_InternalIdTransformFunc(const Catalog::ResourceLocation& location) const {
    if (std::dynamic_pointer_cast<Catalog::BundleRequestOptions>(location.Data) &&
        inPackageABs.contains(location.PrimaryKey)) {
        return WithFileScheme(JoinPath({ConfigPathDefines::InPackageABsPath(), location.PrimaryKey}));
    }
    return location.InternalId;
}

Engine::Routine HotUpdateMgr::InitCatalog() {
    try {
        // UpdateCatalog runs as a coroutine of its own and reports back through two members:
        // isCatalogReady says that it has ended, hasError how.
        Common::CoroutineHelper::Instance()->StartCoroutine(UpdateCatalog());
        while (!isCatalogReady) co_await Engine::NextFrame();
        if (hasError) co_return;
        // Set before InitializeAsync and the base download, so that their bundle requests can
        // already be sent to the packaged files. The lambda holds this without owning it, so the
        // manager has to outlive the hook.
        ContentCatalog::Instance().resourceManager().InternalIdTransformFunc =
            [this](const Catalog::ResourceLocation& location) {
                return Addressables_InternalIdTransformFunc(location);
            };
        auto initialised = ContentCatalog::Instance().InitializeAsync();
        while (initialised->keepWaiting()) co_await Engine::NextFrame();
    } catch (const std::exception& e) {
        StepFailed("InitCatalog", e.what());
    }
}

// Loads the common catalog first, then asks which catalogs have changed and updates just those. A
// failure sets hasError and records a text but does not leave the function early, so each path
// comes to the last line, on which InitCatalog depends.
Engine::Routine HotUpdateMgr::UpdateCatalog() {
    isCatalogReady = false;
    try {
        auto& catalog = ContentCatalog::Instance();
        auto common = catalog.LoadContentCatalogAsync(CommonCatalogAddress());
        while (common->keepWaiting()) co_await Engine::NextFrame();
        if (common->Status() == AsyncOperationStatus::Succeeded && common->Result()) {
            // The id is copied out while the handle is still held; Release comes only after the
            // last use of its result.
            const std::string id = common->Result()->LocatorId();
            Engine::Console::Log("loadAdditionalCatalog.Result.LocatorId:" + id);
            Common::ResManager::CommonResourceLoactorId = id;
        } else {
            hasError = true;
            RecordErrorInfo("loadAdditionalCatalog failed!");
        }
        common->Release();
        if (!hasError) {
            auto check = catalog.CheckForCatalogUpdates();
            while (check->keepWaiting()) co_await Engine::NextFrame();
            Engine::Console::Log(std::string("check catalog status ") + AsyncOperationStatusName(check->Status()));
            if (check->Status() == AsyncOperationStatus::Succeeded) {
                const std::vector<std::string> names = check->Result();
                // No names means that the catalogs are current, which counts as success.
                if (!names.empty()) {
                    for (const auto& name : names) Engine::Console::Log("catalog  " + name);
                    Engine::Console::Log("download catalog start ");
                    auto update = catalog.UpdateCatalogs(names);
                    while (update->keepWaiting()) co_await Engine::NextFrame();
                    Engine::Console::Log(std::string("download catalog finish ") +
                                         AsyncOperationStatusName(update->Status()));
                    // Plain assignment loses no earlier error here, as this branch is entered only
                    // while hasError is false.
                    hasError = update->Status() != AsyncOperationStatus::Succeeded;
                    if (!hasError) {
                        for (const auto& locator : update->Result()) {
                            if (locator) Engine::Console::Log("catalog result " + locator->LocatorId());
                        }
                    } else {
                        RecordErrorInfo("download catalog failed!");
                    }
                    update->Release();
                } else {
                    Engine::Console::Log("dont need update catalogs");
                }
            } else {
                hasError = true;
                RecordErrorInfo("check catalog status failed!");
            }
            check->Release();
        }
    } catch (const std::exception& e) {
        // An exception ends the update as a failed one, so the catalog step does not wait for good.
        StepFailed("UpdateCatalog", e.what());
    }
    // Set after everything else, since InitCatalog reads hasError as soon as it sees this flag.
    isCatalogReady = true;
}

// Asks for the size, waits for the user's consent, then downloads while moving the progress from
// startProgress to endProgress. A failed size query or a size of 0 ends the step before any window
// opens.
Engine::Routine HotUpdateMgr::DownloadBaseResource(float startProgress, float endProgress) {
    try {
        auto& catalog = ContentCatalog::Instance();
        auto query = catalog.GetDownloadSizeAsync(BaseResourceKeys());
        while (query->keepWaiting()) co_await Engine::NextFrame();
        hasError = query->Status() != AsyncOperationStatus::Succeeded;
        // Status and size are both taken before Release, because the handle is not to be read
        // after it.
        const int64_t size = query->Result();
        query->Release();
        if (hasError) {
            RecordErrorInfo(I18N::GetStr("BaseCommon_GetUpdateContentSizeFailed"));
            co_return;
        }
        RecordInfo("获取更新大小:" + std::to_string(size));
        // Nothing to fetch: the step ends as a success and the user is not asked.
        if (size == 0) co_return;

        // The flag is shared between this coroutine and the confirm callback, so it stays valid
        // for whichever of them lives longer. A plain local captured by reference would be gone
        // once the coroutine had ended.
        auto confirmed = std::make_shared<bool>(false);
        WindowMgr::Open<Window_CommonAlert>(
            Window_CommonAlert::BtnMode::OneBtn, I18N::GetStr("BaseCommon_DownloadTipTitle"),
            I18N::Format("BaseCommon_DownloadTipContent", {GeneralUtils::GetDownloadSizeStr(size)}), std::string(""),
            I18N::GetStr("BaseCommon_Queren"), Common::Action([] {}, this, "DownloadCancel"),
            Common::Action([confirmed] { *confirmed = true; }, this, "DownloadConfirm"));
        // Only the confirm button is shown: the user's answer is waited for without end.
        while (!*confirmed) co_await Engine::NextFrame();

        auto download = catalog.DownloadDependenciesAsync(BaseResourceKeys(), false);
        while (!download->IsDone()) {
            const Catalog::DownloadStatus status = download->GetDownloadStatus();
            const float fraction = std::clamp(status.Percent(), 0.0f, 1.0f);
            // With a range of 0.2 to 0.85, half of the download gives 0.2 + 0.65 * 0.5 = 0.525.
            // The clamp above keeps the mark inside the range whatever Percent returns.
            SetProgress(startProgress + (endProgress - startProgress) * fraction, true,
                        GeneralUtils::GetDownloadProcessStr(status.DownloadedBytes, status.TotalBytes));
            co_await Engine::NextFrame();
        }
        hasError = download->Status() != AsyncOperationStatus::Succeeded;
        // The technical reason goes to the console only; the localized text recorded below is the
        // one the error alert shows.
        if (hasError) Engine::Console::LogError("base download: " + download->OperationException());
        download->Release();
        if (hasError) {
            RecordErrorInfo(I18N::GetStr("BaseCommon_UpdateContentFailed"));
        } else {
            RecordInfo("BaseCommon_UpdateContentSuccess");
        }
    } catch (const std::exception& e) {
        StepFailed("DownloadBaseResource", e.what());
    }
}

Engine::Routine HotUpdateMgr::InitShaders() {
    try {
        // Every shader of the label, made known to the render layer by name as it arrives.
        auto& catalog = ContentCatalog::Instance();
        Catalog::LocationList shaders;
        catalog.Locate(SHADER_LABEL, Engine::ScriptableObject::kTypeName, shaders);
        for (const auto& location : shaders) {
            auto load = catalog.LoadAssetAsync<Render::ShaderAsset>(location);
            load->AddCompleted([load](Catalog::AsyncOperationBase&) {
                // A load that ends without a shader is skipped here and does not fail the step.
                if (auto shader = load->Result()) shader->Register();
            });
            shaderLoads_.push_back(load);
        }
        // The waiting starts only when all loads have been requested, so they can run side by
        // side. All of them must have finished before the warm-up below, which finds shaders by
        // the names registered in the callbacks.
        for (const auto& load : shaderLoads_) {
            while (load->keepWaiting()) co_await Engine::NextFrame();
        }

        auto variants = Common::ResManager::Instance().LoadAssetAsync<Catalog::ShaderVariantCollection>(
            ConfigPathDefines::ShaderVarCollectionPath());
        variantLoads_.push_back(variants);
        while (!variants->IsComplete()) co_await Engine::NextFrame();
        // A failed load and a successful one without a collection both become null and take the
        // same error branch.
        auto collection = variants->IsSuccess() ? variants->result() : nullptr;
        if (collection) {
            Engine::Console::Log("shader 个数 " + std::to_string(collection->shaderCount()) + " 变体个数 " +
                                 std::to_string(collection->variantCount()));
            // The warm-up: each variant compiled now, before a scene needs it.
            for (const auto& variant : collection->variants()) {
                // A variant whose shader is not registered is passed over without an error. The
                // keywords go in as a set, so their order and any repeats in the collection make
                // no difference.
                if (auto shader = Render::Shader::Find(variant.shader)) {
                    shader->Program(std::set<std::string>(variant.keywords.begin(), variant.keywords.end()));
                }
                ++warmedVariants;
            }
        } else {
            hasError = true;
            RecordErrorInfo("WarmUp shaders failed");
        }
    } catch (const std::exception& e) {
        StepFailed("InitShaders", e.what());
    }
}

// Fetches the content of the script label alone, without confirmation or progress. It has no catch
// of its own, so an exception is left to whoever awaits it, while ordinary failures are reported
// through hasError.
Engine::Routine HotUpdateMgr::UpdateILRuntime() {
    auto& catalog = ContentCatalog::Instance();
    auto query = catalog.GetDownloadSizeAsync({HOTSCRIPT_LABEL});
    while (query->keepWaiting()) co_await Engine::NextFrame();
    // Both results are kept in locals, as the handle is released before they are judged.
    const bool sized = query->Status() == AsyncOperationStatus::Succeeded;
    const int64_t size = query->Result();
    query->Release();
    if (!sized) {
        hasError = true;
        RecordErrorInfo(I18N::GetStr("BaseCommon_GetHotScriptSizeFailed"));
        co_return;
    }
    Engine::Console::Log("start download size :" + std::to_string(size));
    // With nothing to download the step is done and hasError stays as it was.
    if (size <= 0) co_return;
    auto download = catalog.DownloadDependenciesAsync({HOTSCRIPT_LABEL}, false);
    while (download->keepWaiting()) co_await Engine::NextFrame();
    if (download->Status() == AsyncOperationStatus::Succeeded) {
        Engine::Console::Log("download result type List<IAssetBundleResource>");
        // The bundle names have to be logged before the Release below.
        for (const auto& bundle : download->Result()) Engine::Console::Log("ab name " + bundle);
    } else {
        hasError = true;
        RecordErrorInfo(I18N::GetStr("BaseCommon_UpdateHotScriptFailed"));
    }
    download->Release();
}

}  // namespace Tamsel
