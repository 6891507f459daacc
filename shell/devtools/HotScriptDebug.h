// The development launcher: a development scene's component that runs one script module
// without the host app, the start-up sequence or the content download. Set its fields on the
// scene object before it is created (an inactive object, then activate it):
//
//   auto launcher = object->AddComponent<HotScriptDebug>();
//   launcher->moduleType = ModuleTypeDebug::RoleFashion;
//   launcher->lang_CN = textAsset;    // a language table in the language files' text form
//   object->SetActive(true);
//
// When created it switches the script host to its local variant (AppSettings.UseILRuntime
// off, AppSettings.OfflineDebug from isOffline), installs the language table as the current
// one, plugs localisation and the build mode into the UI components (unless the host has),
// registers the host API and loads the local script image (ILRuntimeMgr::LoadDebug, the
// image at ILRuntimeMgr::Settings().debugImagePath). A scene without lang_CN gets an empty
// table and an error line. When it first runs it waits for the
// content catalog's initialisation, starts its own per-frame module list and enters
// moduleType once the scripts are loaded; it never leaves the module.
#pragma once

#include <memory>

#include "core/timer/LogicModule.h"
#include "platform/catalog/ContentTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "shell/devtools/ModuleTypeDebug.h"
#include "shell/startup/EngineSettingStubs.h"

namespace Tamsel::HotScripts {

class HotScriptDebug : public Engine::Component {
public:
    ModuleTypeDebug moduleType = ModuleTypeDebug::UserCenter;
    // Set in the scene; not read by the module. The camera type replaces the stand-in.
    std::shared_ptr<CameraStub> mainCam;
    bool isOffline = true;
    std::shared_ptr<Catalog::TextAsset> lang_CN;
    // The launcher's own per-frame module list; made when it first runs.
    std::shared_ptr<Common::LogicModule> gameModule;

    // The routine that enters moduleType once the scripts are loaded (started on first run).
    Engine::Routine EnterModuleWhenLoaded(ModuleTypeDebug module);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Routine FirstRun();
};

}  // namespace Tamsel::HotScripts
