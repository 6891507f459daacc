// Demo of the application entry and the shell's windows: the module's parts connected (the
// application wiring), then the first scene with its canvas and AppManager, whose start-up
// trigger runs the start-up sequence (the start-up step watches it); AppManager broadcasts
// OnEnterGame when it has completed.
#include <functional>
#include <ostream>
#include <string>

#include "core/events/EventCenter.h"
#include "host/DemoStep.h"
#include "platform/engine/Engine.h"
#include "platform/resources/Resources.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/UIObjects.h"
#include "shell/app/ModuleWiring.h"
#include "shell/startup/AppManager.h"
#include "shell/startup/ApplicationInitializer.h"

namespace {

using namespace Tamsel;
namespace Engine = Tamsel::Engine;

const Tamsel::Host::DemoStep kWindows{
    "windows", 80, [](Tamsel::Host::DemoContext& ctx) {
        Resources::SetFolder(std::string(TAMSEL_SOURCE_DIR) + "/content/packaged-resources");
        ApplicationInitializer::InitializeAtlasRequest();

        // The first scene: the windows' canvas, the pointer, the main camera and AppManager.
        auto uiRoot = Engine::GameObject::Create("UIRoot");
        UI::CreateCanvas("Canvas", {1080, 1920})->SetParent(uiRoot);
        Engine::Engine::Current().DontDestroyOnLoad(*uiRoot);
        Engine::GameObject::Create("EventSystem")->AddComponent<UI::PointerRouter>();
        auto camera = Engine::GameObject::Create("Main Camera")->AddComponent<CameraStub>();

        App::InstallModuleWiring();
        static std::ostream* out = &ctx.out;
        Common::EventCenter::AddListener(
            AppManager::kOnEnterGameEventId,
            Common::Action([] { *out << "windows: event OnEnterGame\n"; }, nullptr, "OnEnterGame"));

        auto holder = Engine::GameObject::Create("AppManager");
        holder->SetActive(false);
        holder->AddComponent<AppManager>()->mainCam = camera;
        holder->SetActive(true);
        ApplicationInitializer::InitializeAfterSceneLoad();
        ctx.out << "windows: first scene with UIRoot/Canvas and AppManager; packaged resources in "
                << Resources::Folder() << "\n";
    }};

}  // namespace
