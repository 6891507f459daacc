// The script host: loads the script assembly into the interpreter, makes the module usable from
// it, calls its entry points (once after the load, every frame, when a scene module is
// entered, left, enabled or disabled, and when the host goes away) and runs the scripts'
// routines.
//
//   ILRuntimeMgr::Instance()->Load();            // fetches "HotScriptDll" through the loader
//   ... isLoad turns true once HotScript.Init and Main.Init have run
//   ILRuntimeMgr::Instance()->LoadModule(5);     // HotScript.EnterModule(5)
//
// A failed load is reported: loadFailed() with the stage (fetch, decipher, signature, compile,
// init) and the reason, so the start-up can show its alert; a retry calls Load again. A second
// Load first drops every hold the old state has on the module, then closes it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/content/LoadHandle.h"
#include "core/singleton/MonoSingleton.h"
#include "platform/catalog/ContentTypes.h"
#include "platform/script/ScriptDomain.h"
#include "shell/scripthost/ScriptAssembly.h"
#include "shell/scripthost/ScriptHolds.h"
#include "shell/scripthost/ScriptHostSettings.h"

namespace Tamsel {

class ScriptComponent;

class ILRuntimeMgr : public Common::MonoSingleton<ILRuntimeMgr> {
public:
    static constexpr const char* kHotScriptClass = "Tamsel.HotScripts.HotScript";
    static constexpr const char* kMainClass = "Tamsel.HotScripts.Main";

    // The settings Load and LoadDebug use (defaults from the build); replace before Load.
    static ScriptHostSettings& Settings();

    void Load();
    // Loads a plain local script image at once (no decipher, no signature): registrations,
    // HotScript.Init, isLoad, the JSON float rule; no Main.Init. False when it fails.
    bool LoadDebug();
    bool LoadDebug(const std::string& plainImage, const std::string& chunkName = "HotScript");

    void LoadModule(int moduleId);
    void UnloadModule(int moduleId);
    void EnableModule(int moduleId);
    void DisableModule(int moduleId);

    // Time-sliced routines on the script host's own component.
    Engine::RoutineHandle DoCoroutine(Engine::Routine routine);
    void DestroyCoroutine(const Engine::RoutineHandle& handle);

    bool IsLoad() const { return isLoad; }
    bool IsHotScriptResourceInit = false;
    const std::shared_ptr<Script::ScriptDomain>& appdomain() const { return appdomain_; }
    void set_appdomain(std::shared_ptr<Script::ScriptDomain> domain) { appdomain_ = std::move(domain); }

    bool loadFailed() const { return failedStage_ != ScriptLoadStage::None; }
    ScriptLoadStage failedStage() const { return failedStage_; }
    const std::string& loadError() const { return loadError_; }

    // Calls a static method of a script class by name and argument count (0, or 1 with the
    // module id); a class or method that is not there is skipped. False when skipped or failed.
    bool InvokeStatic(const std::string& className, const std::string& method, std::optional<int> argument = {});

    // The first script component on the host's own object whose script class is exactly the
    // class table at `classIndex`.
    std::shared_ptr<ScriptComponent> GetComponent(lua_State* L, int classIndex) const;

    ScriptHolds& holds() { return holds_; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void DropDomain();
    void ReleaseAssets();
    void Arrived(int generation);
    void Install(const std::string& image, const std::string& chunkName, bool debug);
    void Fail(ScriptLoadStage stage, const std::string& reason);

    bool isLoad = false;
    std::shared_ptr<Script::ScriptDomain> appdomain_;
    ScriptHolds holds_;
    int generation_ = 0;
    std::shared_ptr<Common::LoadHandle<Catalog::TextAsset>> assetHandle_, signatureHandle_;
    ScriptLoadStage failedStage_ = ScriptLoadStage::None;
    std::string loadError_;
};

}  // namespace Tamsel
