// Demo of the application entry and the shell's windows: the first scene with its canvas and
// AppManager, whose start-up trigger runs a stand-in of the start-up sequence (until that
// sequence lands): the loading window moving through its marks, the download confirmation
// alert clicked through the pointer, the end of start-up. Each time a window opens or moves
// on, the host prints its UI tree: node paths, texts, slider values, inactive nodes.
#include <functional>
#include <ostream>
#include <string>

#include "core/events/EventCenter.h"
#include "core/singleton/CoroutineHelper.h"
#include "host/DemoStep.h"
#include "platform/engine/Engine.h"
#include "platform/resources/Resources.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/UIObjects.h"
#include "shell/scripthost/LitJsonExtends.h"
#include "shell/startup/AppManager.h"
#include "shell/startup/ApplicationInitializer.h"
#include "shell/ui/UiServices.h"
#include "shell/windows/WindowMgr.h"
#include "shell/windows/WindowTree.h"
#include "shell/windows/Window_CommonAlert.h"
#include "shell/windows/Window_CommonLoading.h"

namespace {

using namespace Tamsel;
namespace Engine = Tamsel::Engine;

// The texts of the start-up's keys, through the hook the localisation service fills (until
// then a key is its own text).
std::string DemoText(const std::string& key) { return UiServices::Text(key); }

// A shown window with its tree; a hidden one in one line.
void PrintWindow(std::ostream& out, const Window_Base& window, const std::string& what) {
    out << "windows: " << window.windowName() << " " << what << (window.IsShowing() ? "" : ", not shown") << "\n";
    if (window.IsShowing()) WriteUiTree(out, *window.transform, "    ");
}

struct DemoStartUp {
    std::ostream& out;
    std::weak_ptr<UI::PointerRouter> router;
    std::function<void()> updateOver;
};

Engine::Routine ClickOn(DemoStartUp& demo, const std::shared_ptr<Engine::GameObject>& node) {
    const glm::vec2 at = node->GetComponent<UI::UIRect>()->screenRect().center();
    demo.out << "windows: the user taps " << node->name() << " at (" << at.x << ", " << at.y << ")\n";
    auto router = demo.router.lock();
    if (!router) co_return;
    router->PointerDown(at);
    co_await Engine::NextFrame();
    router->PointerUp(at);
    co_await Engine::NextFrame();
}

// Marks the loading window's progress; a printed mark waits for its tween first, the others
// are overtaken by the next mark, as quick steps of the start-up are.
Engine::Routine Mark(DemoStartUp& demo, float progress, std::string download = "", bool print = true) {
    auto loading = WindowMgr::Find<Window_CommonLoading>();
    loading->SetProcess(progress, download, true);
    co_await Engine::WaitForSeconds(print ? 0.25f : 0.1f);
    if (print) PrintWindow(demo.out, *loading, "at the " + std::to_string(static_cast<int>(progress * 100)) + "% mark");
}

Engine::Routine StandInStartUp(DemoStartUp& demo) {
    demo.out << "windows: the start-up begins (a stand-in of the start-up sequence)\n";
    WindowMgr::Open<Window_CommonLoading>(std::string(""));
    auto loading = WindowMgr::Find<Window_CommonLoading>();
    loading->SetProcess(0, "", false);
    PrintWindow(demo.out, *loading, "opened");
    co_await Mark(demo, 0.02f, "", false);
    loading->SetTipStr(DemoText("BaseCommon_Gengxinjichupeizhi"));
    co_await Mark(demo, 0.05f);
    co_await Mark(demo, 0.20f, "", false);

    // The base download asks for confirmation in a one-button alert.
    bool confirmed = false;
    WindowMgr::Open<Window_CommonAlert>(Window_CommonAlert::BtnMode::OneBtn, DemoText("BaseCommon_DownloadTipTitle"),
                                        DemoText("BaseCommon_DownloadTipContent") + " 2.0MB", std::string(""),
                                        DemoText("BaseCommon_Queren"), Common::Action([] {}, nullptr, "cancel"),
                                        Common::Action([&confirmed] { confirmed = true; }, nullptr, "confirm"));
    auto alert = WindowMgr::Find<Window_CommonAlert>();
    PrintWindow(demo.out, *alert, "opened");
    co_await Engine::WaitForSeconds(0.3f);
    co_await ClickOn(demo, alert->transform->transform().Find(Window_CommonAlert::kConfirmMode2Path));
    co_await Engine::WaitUntil([&confirmed] { return confirmed; });
    PrintWindow(demo.out, *alert, "after the tap");

    co_await Mark(demo, 0.42f, "512KB/2048KB");
    co_await Mark(demo, 0.85f, "2048KB/2048KB");
    for (float mark : {0.90f, 0.92f, 0.94f, 0.95f, 0.98f}) co_await Mark(demo, mark, "", false);
    co_await Mark(demo, 1.0f);  // and the 0.2 s the sequence waits at the end
    WindowMgr::Close<Window_CommonLoading>(false);
    PrintWindow(demo.out, *loading, "closed");
    if (demo.updateOver) demo.updateOver();
}

const Tamsel::Host::DemoStep kWindows{
    "windows", 80, [](Tamsel::Host::DemoContext& ctx) {
        Resources::SetFolder(std::string(TAMSEL_SOURCE_DIR) + "/content/packaged-resources");
        ApplicationInitializer::InitializeAtlasRequest();

        // The first scene: the windows' canvas, the pointer, the main camera and AppManager.
        auto uiRoot = Engine::GameObject::Create("UIRoot");
        UI::CreateCanvas("Canvas", {1080, 1920})->SetParent(uiRoot);
        Engine::Engine::Current().DontDestroyOnLoad(*uiRoot);
        static DemoStartUp demo{
            ctx.out, Engine::GameObject::Create("EventSystem")->AddComponent<UI::PointerRouter>(), {}};
        auto camera = Engine::GameObject::Create("Main Camera")->AddComponent<CameraStub>();

        auto& seams = AppManager::Seams();
        seams.registerJsonExtends = [] { LitJsonExtends::RegistExtends(); };
        seams.subscribeUpdateOver = [](std::function<void()> handler) { demo.updateOver = std::move(handler); };
        seams.startUpdate = [] { Common::CoroutineHelper::Instance()->StartCoroutine(StandInStartUp(demo)); };
        seams.openAction = [](int action) { demo.out << "windows: host action " << action << " (finish the page)\n"; };
        seams.unityInfo = [] { return std::string("demo build, channel configuration not read"); };
        seams.sendUnityInfo = [](const std::string& text) {
            demo.out << "windows: host build summary: " << text << "\n";
        };
        Common::EventCenter::AddListener(
            AppManager::kOnEnterGameEventId,
            Common::Action([] { demo.out << "windows: event OnEnterGame\n"; }, nullptr, "OnEnterGame"));

        auto holder = Engine::GameObject::Create("AppManager");
        holder->SetActive(false);
        holder->AddComponent<AppManager>()->mainCam = camera;
        holder->SetActive(true);
        ApplicationInitializer::InitializeAfterSceneLoad();
        ctx.out << "windows: first scene with UIRoot/Canvas and AppManager; packaged resources in "
                << Resources::Folder() << "\n";
    }};

}  // namespace
