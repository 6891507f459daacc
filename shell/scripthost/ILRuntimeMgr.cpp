/*
 * Brings a script assembly from content into a fresh Lua state and passes the host's events on to
 * its static methods. Load starts the fetches, Arrived waits until what was asked for is complete
 * and opens the image, and Install compiles it and runs its entry points; LoadDebug goes to
 * Install directly with a plain image. Load failures go through Fail, which records the stage and
 * drops the state. The generation number ties a callback to the load that started it, so callbacks
 * of an older load have no effect.
 */
#include "shell/scripthost/ILRuntimeMgr.h"

#include <lua.hpp>

#include "core/content/ResManager.h"
#include "core/log/UnityLogHelper.h"
#include "platform/catalog/ContentPath.h"
#include "platform/engine/Console.h"
#include "shell/scripthost/ILCompnentSerialiser.h"
#include "shell/scripthost/LitJsonExtends.h"
#include "shell/scripthost/ScriptComponent.h"
#include "shell/scripthost/ScriptRegistrations.h"

namespace Tamsel {
namespace {

using Common::UnityLogHelper;

// Skipped means the domain or the method is not there, which callers do not treat as an error;
// only Failed comes with error text to log.
enum class InvokeResult { Called, Skipped, Failed };

// An error of a script call, logged as the engine logs an exception of a call: the message,
// and the script's traceback as the stack text.
void LogScriptException(const std::string& error) {
    // For "boom\nstack traceback:\n..." the message is "boom" and the stack text starts at "stack
    // traceback:", since at + 1 steps over the newline.
    const auto at = error.find("\nstack traceback:");
    if (at == std::string::npos) {
        Engine::Console::LogException(error, "");
    } else {
        Engine::Console::LogException(error.substr(0, at), error.substr(at + 1));
    }
}

InvokeResult Invoke(const std::shared_ptr<Script::ScriptDomain>& domain, const std::string& className,
                    const std::string& method, std::optional<int> argument, std::string& error) {
    if (!domain || domain->closed()) return InvokeResult::Skipped;
    lua_State* L = domain->state();
    const int top = lua_gettop(L);
    const int count = argument ? 1 : 0;
    if (!PushEntryPoint(*domain, className, method, count)) return InvokeResult::Skipped;
    if (argument) lua_pushinteger(L, *argument);
    const bool ok = domain->Call(count, 0, error);
    // Cuts the stack back to its height before the push, so neither a good nor a failed call
    // leaves anything behind.
    lua_settop(L, top);
    return ok ? InvokeResult::Called : InvokeResult::Failed;
}

}  // namespace

ScriptHostSettings& ILRuntimeMgr::Settings() {
    static ScriptHostSettings settings = ScriptHostSettings::FromBuild();
    return settings;
}

void ILRuntimeMgr::Load() {
    isLoad = false;
    failedStage_ = ScriptLoadStage::None;
    loadError_.clear();
    DropDomain();
    // A callback from an earlier Load still carries the old number: once generation_ is 2, a late
    // callback with 1 returns early in Arrived.
    const int generation = ++generation_;
    const auto& settings = Settings();
    appdomain_ = Script::ScriptDomain::Create(settings.limits);
    if (!appdomain_) {
        Fail(ScriptLoadStage::Compile, "the script state could not be made");
        return;
    }
    UnityLogHelper::Info("before load hot dll");
    // The host may go away while a fetch is running; the callback then finds nothing to lock and
    // does nothing.
    std::weak_ptr<ILRuntimeMgr> weak = std::static_pointer_cast<ILRuntimeMgr>(shared_from_this());
    // Success and failure share this callback; Arrived reads the outcome from the handles.
    auto arrived = [weak, generation] {
        if (auto self = weak.lock()) self->Arrived(generation);
    };
    auto& loader = Common::ResManager::Instance();
    assetHandle_ = loader.LoadAssetAsync<Catalog::TextAsset>(
        settings.assemblyAddress,
        [arrived](std::shared_ptr<Catalog::TextAsset>) {
            UnityLogHelper::Info("load hot dll successful");
            arrived();
        },
        arrived);
    if (settings.publicKey) {
        signatureHandle_ = loader.LoadAssetAsync<Catalog::TextAsset>(
            settings.signatureAddress, [arrived](std::shared_ptr<Catalog::TextAsset>) { arrived(); }, arrived);
    }
}

void ILRuntimeMgr::Arrived(int generation) {
    if (generation != generation_ || !assetHandle_) return;
    // Either fetch may finish first; the call that finds both complete goes on, the other returns
    // here.
    if (!assetHandle_->isComplete || (signatureHandle_ && !signatureHandle_->isComplete)) return;
    const auto& settings = Settings();
    if (!assetHandle_->isSuccess) {
        Fail(ScriptLoadStage::Fetch, "\"" + settings.assemblyAddress + "\" could not be loaded");
        return;
    }
    const auto asset = assetHandle_->opHandle->Result();
    std::optional<std::string> signature;
    // A failed signature fetch leaves this empty, so the load ends in OpenAssembly at the
    // signature stage, not at fetch.
    if (signatureHandle_ && signatureHandle_->isSuccess) signature = signatureHandle_->opHandle->Result()->bytes();
    ScriptLoadStage stage = ScriptLoadStage::None;
    std::string reason;
    const auto image = OpenAssembly(asset ? asset->bytes() : std::string(), settings.teaKey, settings.publicKey,
                                    signature, stage, reason);
    if (!image) {
        Fail(stage, reason);
        return;
    }
    Install(*image, settings.assemblyAddress, false);
}

void ILRuntimeMgr::Install(const std::string& image, const std::string& chunkName, bool debug) {
    // Fail clears appdomain_, so this copy keeps the domain alive until Install returns.
    auto domain = appdomain_;
    std::string error;
    // The image is compiled, the registrations made, then its main chunk defines the classes.
    if (!domain->Compile(image, chunkName, error)) {
        Fail(ScriptLoadStage::Compile, error);
        return;
    }
    ScriptRegistrations::RegisterAll(holds_, *domain);
    if (!domain->Call(0, 0, error)) {
        LogScriptException(error);
        Fail(ScriptLoadStage::Init, error);
        return;
    }
    // Only Failed stops the load: an assembly without this method, or with one that takes
    // parameters, is skipped and loading goes on.
    if (Invoke(domain, kHotScriptClass, "Init", {}, error) == InvokeResult::Failed) {
        LogScriptException(error);
        Fail(ScriptLoadStage::Init, error);
        return;
    }
    if (debug) {
        isLoad = true;
        LitJsonExtends::RegistExtends();
        return;
    }
    if (Invoke(domain, kMainClass, "Init", {}, error) == InvokeResult::Failed) {
        LogScriptException(error);
        Fail(ScriptLoadStage::Init, error);
        return;
    }
    ReleaseAssets();
    // Set last, so both Init methods run while IsLoad() is still false.
    isLoad = true;
}

void ILRuntimeMgr::Fail(ScriptLoadStage stage, const std::string& reason) {
    failedStage_ = stage;
    loadError_ = reason;
    isLoad = false;
    UnityLogHelper::Error(std::string("ILRuntimeMgr: the script assembly did not load (") + ScriptLoadStageName(stage) +
                          "): " + reason);
    ReleaseAssets();
    // Nothing of a half-loaded assembly keeps running; a retry loads it again.
    DropDomain();
}

bool ILRuntimeMgr::LoadDebug() {
    std::string error;
    bool read = false;
    const std::string image = Catalog::ReadWholeFile(Settings().debugImagePath, read);
    if (!read) {
        isLoad = false;
        DropDomain();
        Fail(ScriptLoadStage::Fetch, "cannot read " + Settings().debugImagePath);
        return false;
    }
    return LoadDebug(image);
}

bool ILRuntimeMgr::LoadDebug(const std::string& plainImage, const std::string& chunkName) {
    isLoad = false;
    failedStage_ = ScriptLoadStage::None;
    loadError_.clear();
    DropDomain();
    ++generation_;
    appdomain_ = Script::ScriptDomain::Create(Settings().limits);
    if (!appdomain_) {
        Fail(ScriptLoadStage::Compile, "the script state could not be made");
        return false;
    }
    Install(plainImage, chunkName, true);
    return isLoad;
}

void ILRuntimeMgr::ReleaseAssets() {
    auto& loader = Common::ResManager::Instance();
    // The exchange empties the member before the release, so a second call, as when Fail runs this
    // and then DropDomain, finds nothing to release.
    if (assetHandle_) loader.Release(std::exchange(assetHandle_, nullptr));
    if (signatureHandle_) loader.Release(std::exchange(signatureHandle_, nullptr));
}

// The order matters: the holds, the routines and the cached rebuilding method go first, because
// they may refer to the Lua state, and the state goes last. A call in progress through
// InvokeStatic has its own copy of the pointer, so the state outlives the reset until that call
// returns.
void ILRuntimeMgr::DropDomain() {
    holds_.DropAll();
    StopAllCoroutines();
    ILCompnentSerialiser::DeserializedMethod.Reset();
    ReleaseAssets();
    appdomain_.reset();
}

bool ILRuntimeMgr::InvokeStatic(const std::string& className, const std::string& method, std::optional<int> argument) {
    std::string error;
    const auto domain = appdomain_;  // held for the call, whatever the scripts do meanwhile
    const InvokeResult result = Invoke(domain, className, method, argument, error);
    if (result == InvokeResult::Failed) LogScriptException(error);
    return result == InvokeResult::Called;
}

void ILRuntimeMgr::LoadModule(int moduleId) { InvokeStatic(kHotScriptClass, "EnterModule", moduleId); }
void ILRuntimeMgr::UnloadModule(int moduleId) { InvokeStatic(kHotScriptClass, "ExitModule", moduleId); }
void ILRuntimeMgr::EnableModule(int moduleId) { InvokeStatic(kHotScriptClass, "EnableModule", moduleId); }
void ILRuntimeMgr::DisableModule(int moduleId) { InvokeStatic(kHotScriptClass, "DisableModule", moduleId); }

Engine::RoutineHandle ILRuntimeMgr::DoCoroutine(Engine::Routine routine) { return StartCoroutine(std::move(routine)); }

void ILRuntimeMgr::DestroyCoroutine(const Engine::RoutineHandle& handle) { StopCoroutine(handle); }

// Compares the address of the class table, so a component whose class merely derives from it does
// not match; a value without an address, such as nil, gives null.
std::shared_ptr<ScriptComponent> ILRuntimeMgr::GetComponent(lua_State* L, int classIndex) const {
    const void* wanted = lua_topointer(L, classIndex);
    auto object = gameObject();
    if (!object || !wanted) return nullptr;
    for (const auto& component : object->GetComponents<ScriptComponent>()) {
        if (component->scriptClass() == wanted) return component;
    }
    return nullptr;
}

// The domain exists from the start of Load, so frames during the fetch get here too; no class is
// defined yet, and the call is skipped.
void ILRuntimeMgr::Update() {
    if (appdomain_) InvokeStatic(kHotScriptClass, "Update");
}

// The scripts' Destroy has to run while the state still exists, so the drop comes after it.
void ILRuntimeMgr::OnDestroy() {
    if (appdomain_) InvokeStatic(kHotScriptClass, "Destroy");
    // Nothing can call into the scripts once the host is gone; the state (which may hold the
    // host itself) goes with it.
    DropDomain();
}

}  // namespace Tamsel
