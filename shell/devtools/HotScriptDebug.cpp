#include "shell/devtools/HotScriptDebug.h"

#include "core/timer/ModuleContext.h"
#include "platform/catalog/ContentCatalog.h"
#include "platform/engine/Console.h"
#include "shell/config/AppChannelConfig.h"
#include "shell/devtools/DevtoolsBindings.h"
#include "shell/i18n/I18N.h"
#include "shell/i18n/LangFile.h"
#include "shell/scriptapi/ScriptApi.h"
#include "shell/scripthost/ILRuntimeMgr.h"
#include "shell/startup/AppSettings.h"
#include "shell/ui/UiServices.h"

namespace Tamsel::HotScripts {

void HotScriptDebug::Awake() {
    AppSettings::UseILRuntime = false;
    AppSettings::OfflineDebug = isOffline;
    // A scene without a language table starts with an empty one rather than stopping here.
    if (!lang_CN) Engine::Console::LogError("HotScriptDebug: lang_CN is not set; the language table is empty");
    I18N::Init(LangFile::ParseForLauncher(lang_CN ? lang_CN->text() : std::string()));
    // The launcher stands in for the start-up, which plugs the shell's services into the UI
    // components; a host that has plugged in its own keeps them.
    if (!UiServices::GetStr) UiServices::GetStr = [](const std::string& key) { return I18N::GetStr(key); };
    if (!UiServices::BuildMode) UiServices::BuildMode = [] { return AppChannelConfig::BuildMode; };
    ScriptApi::Register();
    RegisterDevtoolsBindings();
    ILRuntimeMgr::Instance()->LoadDebug();
}

void HotScriptDebug::Start() { StartCoroutine(FirstRun()); }

Engine::Routine HotScriptDebug::FirstRun() {
    Engine::WaitAwaiter initialised = Engine::WaitFor(Catalog::ContentCatalog::Instance().InitializeAsync());
    co_await initialised;
    gameModule = std::make_shared<Common::LogicModule>();
    gameModule->Init();
    Common::ModuleContext::currentModule = gameModule;
    StartCoroutine(EnterModuleWhenLoaded(moduleType));
}

Engine::Routine HotScriptDebug::EnterModuleWhenLoaded(ModuleTypeDebug module) {
    Engine::WaitAwaiter loaded =
        Engine::WaitUntil([] { return ILRuntimeMgr::Exist() && ILRuntimeMgr::Instance()->IsLoad(); });
    co_await loaded;
    ILRuntimeMgr::Instance()->LoadModule(static_cast<int>(module));
}

void HotScriptDebug::Update() {
    if (gameModule) gameModule->Update();
}

void HotScriptDebug::OnDestroy() {
    if (gameModule) gameModule->Destroy();
}

}  // namespace Tamsel::HotScripts
