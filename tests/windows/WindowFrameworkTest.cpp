// The window framework over a window that records its hooks: content windows loading over
// frames, packaged windows loading at once, the orders of open, refresh, close and destroy,
// the failure rules, and a canvas that is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/windows/WindowMgr.h"
#include "shell/windows/Window_CommonAlert.h"
#include "tests/support/HandMadeCatalog.h"
#include "tests/windows/WindowScene.h"

namespace {

using namespace Tamsel;
namespace Engine = Tamsel::Engine;

// Shared by all recording windows, since WindowMgr makes the windows itself and a test cannot hand
// them a list. Hooks of different windows therefore land in one sequence, in the order they ran.
std::vector<std::string> g_hooks;

// Notes each hook as it runs.
template <class Self>
class Recording : public Window_Base {
protected:
    // The hooks are protected here, so this lets Window_Base name them on the concrete class too,
    // not only through its own virtuals.
    friend class Window_Base;
    void OnInit() override { g_hooks.push_back("OnInit"); }
    // Only the number of parameters is kept: Open(1, std::string("two")) is noted as "OnOpen(2)".
    void OnOpen(const WindowParams& parameters) override {
        g_hooks.push_back("OnOpen(" + std::to_string(parameters.size()) + ")");
    }
    void OnAssetLoaded() override { g_hooks.push_back("OnAssetLoaded"); }
    void OnShow() override { g_hooks.push_back("OnShow"); }
    void OnRefresh() override { g_hooks.push_back("OnRefresh"); }
    void OnClose() override { g_hooks.push_back("OnClose"); }
    void OnDestroy() override { g_hooks.push_back("OnDestroy"); }
};

// A window whose template comes from the content catalog.
class Window_Recorder : public Recording<Window_Recorder> {};
// A window from the content catalog whose template is nowhere.
class Window_Missing : public Recording<Window_Missing> {};

namespace packaged {
// Named as a packaged window, so its template is the packaged alert's.
class Window_CommonAlert : public Recording<Window_CommonAlert> {};
}  // namespace packaged

using Hooks = std::vector<std::string>;

// Adds one content template to the scene, under the address that Window_Recorder resolves to.
// Window_Missing gets none on purpose, so that its load fails. Tests compare g_hooks as a whole,
// so an extra, absent or reordered hook fails them.
class WindowFrameworkTest : public Testing::WindowScene {
protected:
    void SetUp() override {
        WindowScene::SetUp();
        g_hooks.clear();
        // Has to follow the base SetUp, which resets the catalog and creates the scratch folder.
        // The template's own name differs from the class name, so a test can see that the instance
        // gets renamed.
        Testing::RegisterHandMadeCatalog(scratch("content"), "ui",
                                         {{"Assets/UI/AudioRoom/Prefab/Window_Recorder.prefab", "GameObject",
                                           R"({"name": "RecorderTemplate", "children": [{"name": "Root"}]})"}});
    }
    std::shared_ptr<Window_Recorder> Recorder() { return WindowMgr::Find<Window_Recorder>(); }
    // Steps until the recorder's template has arrived (or a second has passed).
    void UntilLoaded() {
        // At 1/30 s a frame, 30 rounds make one second. Running out of rounds is not reported, so
        // callers check the result themselves. A window that is not registered counts as not
        // loaded.
        for (int i = 0; i < 30 && !(Recorder() && Recorder()->IsAssetLoaded); ++i) Frames(1);
    }
    std::vector<std::shared_ptr<Engine::GameObject>> Windows() const { return canvas->transform().children(); }
};

// Just the loading window and the alert resolve to a packaged place without an extension. Other
// names become a prefab path in the content catalog, and the match is case-sensitive, as the
// lowercase name shows.
TEST_F(WindowFrameworkTest, TemplatePlacesFollowTheSimpleClassName) {
    EXPECT_EQ(Window_Base::TemplateAddress("Window_CommonLoading"), "CommonLoading/Window_CommonLoading");
    EXPECT_EQ(Window_Base::TemplateAddress("Window_CommonAlert"), "CommonLoading/Window_CommonAlert");
    EXPECT_EQ(Window_Base::TemplateAddress("Window_Shop"), "Assets/UI/AudioRoom/Prefab/Window_Shop.prefab");
    EXPECT_EQ(Window_Base::TemplateAddress("window_commonalert"),
              "Assets/UI/AudioRoom/Prefab/window_commonalert.prefab");

    auto recorder = Window_Base::Create<Window_Recorder>();
    EXPECT_FALSE(recorder->IsResourceWindow);
    EXPECT_EQ(recorder->AssetPath, "Assets/UI/AudioRoom/Prefab/Window_Recorder.prefab");
    // The namespace is dropped before the address is built, so this class shares the packaged
    // alert's template with the shell's own.
    auto alert = Window_Base::Create<packaged::Window_CommonAlert>();
    EXPECT_TRUE(alert->IsResourceWindow);
    EXPECT_EQ(alert->AssetPath, "CommonLoading/Window_CommonAlert");
    EXPECT_EQ(g_hooks, (Hooks{"OnInit", "OnInit"}));  // made: OnInit runs as the class's own
}

TEST_F(WindowFrameworkTest, ContentWindowShowsOnceItsTemplateArrives) {
    WindowMgr::Open<Window_Recorder>(1, std::string("two"));
    auto window = Recorder();
    ASSERT_TRUE(window);
    EXPECT_EQ(g_hooks, (Hooks{"OnInit", "OnOpen(2)"}));
    // While the template is loading, the window is already meant to be shown but is not yet
    // showing.
    EXPECT_TRUE(window->IsLogicShowing);
    EXPECT_FALSE(window->IsShowing());
    EXPECT_TRUE(window->IsAssetLoadingOrLoaded());

    UntilLoaded();
    // The arrival of the template runs the last three hooks by itself, without a second OnOpen.
    EXPECT_EQ(g_hooks, (Hooks{"OnInit", "OnOpen(2)", "OnAssetLoaded", "OnShow", "OnRefresh"}));
    EXPECT_TRUE(window->IsShowing());
    ASSERT_EQ(Windows().size(), 1u);
    EXPECT_EQ(Windows()[0], window->transform);
    EXPECT_EQ(window->transform->name(), "Window_Recorder");  // named after the class
    EXPECT_TRUE(window->transform->activeSelf());
}

TEST_F(WindowFrameworkTest, OpenThenCloseBeforeTheTemplateHasLoaded) {
    WindowMgr::Open<Window_Recorder>();
    // Nothing is on screen yet, so closing runs no OnClose. It also does not cancel the load: the
    // instance still arrives, is put under the canvas and stays inactive.
    WindowMgr::Close<Window_Recorder>(false);
    UntilLoaded();
    auto window = Recorder();
    EXPECT_EQ(g_hooks, (Hooks{"OnInit", "OnOpen(0)"}));
    ASSERT_TRUE(window->IsAssetLoaded);
    EXPECT_EQ(window->transform->transform().parent(), canvas);
    EXPECT_FALSE(window->transform->activeSelf());

    // Shown later: the hooks of a first show, once.
    WindowMgr::Open<Window_Recorder>();
    // OnAssetLoaded was held back when the template arrived and runs only now, so it marks the
    // first show and not the end of the load.
    EXPECT_EQ(g_hooks, (Hooks{"OnInit", "OnOpen(0)", "OnOpen(0)", "OnAssetLoaded", "OnShow", "OnRefresh"}));
}

TEST_F(WindowFrameworkTest, OpeningAShownWindowOpensAndRefreshesOnly) {
    WindowMgr::Open<Window_Recorder>();
    UntilLoaded();
    WindowMgr::Open<Window_Recorder>();
    WindowMgr::Refresh<Window_Recorder>();
    // The second open adds OnOpen and OnRefresh but no OnShow, since the window was already
    // visible. The last OnRefresh comes from the explicit call.
    EXPECT_EQ(g_hooks, (Hooks{"OnInit", "OnOpen(0)", "OnAssetLoaded", "OnShow", "OnRefresh", "OnOpen(0)", "OnRefresh",
                              "OnRefresh"}));
}

TEST_F(WindowFrameworkTest, CloseRunsOnCloseOnlyForAnActiveInstance) {
    WindowMgr::Close<Window_Recorder>(false);  // not registered: nothing
    WindowMgr::Refresh<Window_Recorder>();
    // Closing or refreshing an unknown window must not register one as a side effect.
    EXPECT_EQ(Recorder(), nullptr);

    WindowMgr::Open<Window_Recorder>();
    UntilLoaded();
    g_hooks.clear();
    WindowMgr::Close<Window_Recorder>(false);
    WindowMgr::Close<Window_Recorder>(false);  // not shown: nothing
    WindowMgr::Refresh<Window_Recorder>();     // not shown: nothing
    EXPECT_EQ(g_hooks, (Hooks{"OnClose"}));
    EXPECT_FALSE(Recorder()->transform->activeSelf());

    WindowMgr::Open<Window_Recorder>();  // shown again: activation, no second OnAssetLoaded
    EXPECT_EQ(g_hooks, (Hooks{"OnClose", "OnOpen(0)", "OnShow", "OnRefresh"}));
}

TEST_F(WindowFrameworkTest, DestroyThenOpenMakesANewWindowAndInstance) {
    WindowMgr::Open<Window_Recorder>();
    UntilLoaded();
    // Holding the old window keeps its flags readable after WindowMgr has dropped it. It also
    // keeps its address in use, so the comparison with the second window is meaningful.
    auto first = Recorder();
    auto firstInstance = first->transform;
    g_hooks.clear();
    WindowMgr::Close<Window_Recorder>(true);
    EXPECT_EQ(g_hooks, (Hooks{"OnClose", "OnDestroy"}));
    EXPECT_EQ(Recorder(), nullptr);
    EXPECT_TRUE(first->IsDestroy);
    EXPECT_FALSE(first->IsAssetLoadingOrLoaded());
    Frames(1);
    EXPECT_FALSE(Engine::IsAlive(firstInstance));  // the released load took its instance

    WindowMgr::Open<Window_Recorder>();
    UntilLoaded();
    auto second = Recorder();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_NE(second->transform, firstInstance);
    EXPECT_EQ(g_hooks, (Hooks{"OnClose", "OnDestroy", "OnInit", "OnOpen(0)", "OnAssetLoaded", "OnShow", "OnRefresh"}));
    ASSERT_EQ(Windows().size(), 1u);

    // Destroyed and reopened on the same object: a new instance too.
    second->Destroy();
    second->Open({});
    UntilLoaded();
    EXPECT_TRUE(second->IsShowing());
    EXPECT_EQ(Windows().size(), 1u);
}

TEST_F(WindowFrameworkTest, ALoadThatArrivesAfterDestroyIsGivenBack) {
    WindowMgr::Open<Window_Recorder>();
    auto window = Recorder();
    // The load is still under way at this point. The frames that follow give it time to arrive,
    // and afterwards neither an instance under the canvas nor a tracked load may remain. OnClose
    // is absent because the window was never shown.
    window->Destroy();
    Frames(10);
    EXPECT_FALSE(window->IsAssetLoaded);
    EXPECT_TRUE(Windows().empty());
    EXPECT_EQ(Catalog::ContentCatalog::Instance().trackedCount(), 0u);
    EXPECT_EQ(g_hooks, (Hooks{"OnInit", "OnOpen(0)", "OnDestroy"}));
}

TEST_F(WindowFrameworkTest, AFailedContentTemplateKeepsItsHandleUntilDestroy) {
    WindowMgr::Open<Window_Missing>();
    auto window = WindowMgr::Find<Window_Missing>();
    const auto handle = window->AssetLoader;
    ASSERT_TRUE(handle);
    Frames(3);
    EXPECT_TRUE(handle->IsComplete());
    EXPECT_FALSE(handle->IsSuccess());
    EXPECT_NE(host_.find("Assets/UI/AudioRoom/Prefab/Window_Missing.prefab is valid."), std::string::npos) << host_;

    WindowMgr::Open<Window_Missing>();  // the failed load's handle stays: no new load
    // An open only starts a load when the window holds no handle, so a failed one blocks further
    // attempts. Destroy clears it, and the open after that gets a different handle.
    EXPECT_EQ(window->AssetLoader, handle);
    window->Destroy();
    EXPECT_EQ(window->AssetLoader, nullptr);
    window->Open({});
    EXPECT_NE(window->AssetLoader, nullptr);
    EXPECT_NE(window->AssetLoader, handle);
    Frames(2);  // the new load fails too, and lets go of its callbacks
}

TEST_F(WindowFrameworkTest, APackagedWindowLoadsAtOnceAndAMissingOneTriesAgain) {
    WindowMgr::Open<packaged::Window_CommonAlert>();
    auto window = WindowMgr::Find<packaged::Window_CommonAlert>();
    // No frame has been stepped since the open: a packaged template loads within the call, so
    // there is no load handle to keep either.
    EXPECT_EQ(g_hooks, (Hooks{"OnInit", "OnOpen(0)", "OnAssetLoaded", "OnShow", "OnRefresh"}));
    EXPECT_TRUE(window->IsShowing());
    EXPECT_EQ(window->AssetLoader, nullptr);
    // Registered under the full name, apart from the shell's own alert.
    EXPECT_EQ(WindowMgr::Instance().windowDic.count(WindowMgr::Key<packaged::Window_CommonAlert>()), 1u);
    EXPECT_NE(WindowMgr::Key<packaged::Window_CommonAlert>(), "Tamsel::Window_CommonAlert");
    EXPECT_EQ(WindowMgr::Find<Tamsel::Window_CommonAlert>(), nullptr);
    WindowMgr::Close<packaged::Window_CommonAlert>(true);
    EXPECT_FALSE(Engine::IsAlive(window->transform));

    // A packaged folder without the template: one error, no template; the next open tries again.
    const std::string empty = scratch("no-resources");
    std::filesystem::create_directories(empty + "/CommonLoading");
    Resources::SetFolder(empty);
    g_hooks.clear();
    host_.clear();
    WindowMgr::Open<packaged::Window_CommonAlert>();
    window = WindowMgr::Find<packaged::Window_CommonAlert>();
    // The whole log is compared, which is why it was cleared just before. The leading 5 is the log
    // level.
    EXPECT_EQ(host_, "5 未找到对应的prefab:CommonLoading/Window_CommonAlert in Resources文件夹！\n");
    // A missing template leaves the wish to be shown in place, unlike a missing canvas, which
    // takes it back. The retry below depends on this.
    EXPECT_TRUE(window->IsLogicShowing);
    EXPECT_FALSE(window->IsAssetLoadingOrLoaded());
    for (const char* file : {"Window_CommonAlert.template", "Window_CommonAlert.ui.json"}) {
        std::filesystem::copy_file(std::string(TAMSEL_SOURCE_DIR) + "/content/packaged-resources/CommonLoading/" + file,
                                   empty + "/CommonLoading/" + file);
    }
    // Still meant to be shown: the template's arrival shows it, then the open refreshes it.
    WindowMgr::Open<packaged::Window_CommonAlert>();
    EXPECT_TRUE(window->IsShowing());
    EXPECT_EQ(g_hooks,
              (Hooks{"OnInit", "OnOpen(0)", "OnOpen(0)", "OnAssetLoaded", "OnShow", "OnRefresh", "OnRefresh"}));
}

// The template itself is good here; only its side file names a node that the template lacks. That
// rejects the whole load, and no half-built instance may be left under the canvas.
TEST_F(WindowFrameworkTest, ABadSideFileCountsAsNoTemplate) {
    const std::string folder = scratch("bad-resources");
    std::filesystem::create_directories(folder + "/CommonLoading");
    std::filesystem::copy_file(
        std::string(TAMSEL_SOURCE_DIR) + "/content/packaged-resources/CommonLoading/Window_CommonAlert.template",
        folder + "/CommonLoading/Window_CommonAlert.template");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the open reads it.
    std::ofstream(folder + "/CommonLoading/Window_CommonAlert.ui.json") << R"({"Root/Nowhere": []})";
    Resources::SetFolder(folder);
    WindowMgr::Open<packaged::Window_CommonAlert>();
    EXPECT_NE(host_.find("in Resources文件夹！ node Root/Nowhere is not in the template"), std::string::npos) << host_;
    EXPECT_FALSE(WindowMgr::Find<packaged::Window_CommonAlert>()->IsAssetLoadingOrLoaded());
    EXPECT_TRUE(Windows().empty());
}

TEST_F(WindowFrameworkTest, WithoutTheCanvasAWindowStaysClosedUntilTheCanvasIsThere) {
    // Destroying the root takes the canvas below it along.
    Engine::DestroyImmediate(uiRoot);
    WindowMgr::Open<packaged::Window_CommonAlert>();
    auto window = WindowMgr::Find<packaged::Window_CommonAlert>();
    EXPECT_EQ(host_, "5 WindowMgr: no UIRoot/Canvas to hold Window_CommonAlert; it stays closed\n");
    // The canvas is checked before the open goes any further, so OnOpen does not run and no load
    // begins.
    EXPECT_EQ(g_hooks, (Hooks{"OnInit"}));
    EXPECT_FALSE(window->IsLogicShowing);
    EXPECT_FALSE(window->IsAssetLoadingOrLoaded());

    MakeCanvas();
    // The earlier refusal left nothing behind, so the same window object opens normally once there
    // is a canvas.
    WindowMgr::Open<packaged::Window_CommonAlert>();
    EXPECT_TRUE(window->IsShowing());
    EXPECT_EQ(window->transform->transform().parent(), canvas);
}

TEST_F(WindowFrameworkTest, ACanvasGoneWhileTheTemplateLoadsLeavesTheWindowClosed) {
    WindowMgr::Open<Window_Recorder>();
    auto window = Recorder();
    // The canvas was there when the load began, so this time its absence shows only when the
    // template arrives.
    Engine::DestroyImmediate(uiRoot);
    Frames(5);
    EXPECT_NE(host_.find("WindowMgr: no UIRoot/Canvas to hold Window_Recorder; it stays closed"), std::string::npos)
        << host_;
    EXPECT_FALSE(window->IsLogicShowing);
    EXPECT_FALSE(window->IsAssetLoadingOrLoaded());
    // The arrived template was given back. Since the window holds no load any more, the next open
    // starts a fresh one.
    EXPECT_EQ(Catalog::ContentCatalog::Instance().trackedCount(), 0u);

    MakeCanvas();
    WindowMgr::Open<Window_Recorder>();
    UntilLoaded();
    EXPECT_TRUE(window->IsShowing());
}

TEST_F(WindowFrameworkTest, TheCanvasIsFoundByPathAndFoundAgainOnceGone) {
    EXPECT_EQ(WindowMgr::GetUIRoot(), canvas);
    auto stray = Engine::GameObject::Create("Canvas");  // not under UIRoot: never the one
    Engine::DestroyImmediate(uiRoot);
    // The reference found earlier must not outlive its object, and the stray object with the right
    // name but the wrong path must not replace it.
    EXPECT_EQ(WindowMgr::GetUIRoot(), nullptr);
    MakeCanvas();
    EXPECT_EQ(WindowMgr::GetUIRoot(), canvas);
    uiRoot->SetActive(false);
    // Dropping the remembered canvas forces a new lookup, which then fails because the root above
    // it is inactive.
    WindowMgr::UIRoot.reset();
    EXPECT_EQ(WindowMgr::GetUIRoot(), nullptr);  // only an active object is found
}

}  // namespace
