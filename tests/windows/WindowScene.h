// A fresh engine with the windows' canvas at "UIRoot/Canvas", a pointer router, the shipped
// packaged resources, a scratch folder for content made in code, and what the console and
// the host log receive.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "core/content/ResManager.h"
#include "core/events/EventCenter.h"
#include "core/log/UnityLogHelper.h"
#include "core/timer/ModuleContext.h"
#include "platform/catalog/ContentCatalog.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/resources/Resources.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/PointerTimeline.h"
#include "platform/ui/UIObjects.h"
#include "shell/startup/AppManager.h"
#include "shell/windows/WindowMgr.h"

namespace Tamsel::Testing {

// Base for the window tests. Much of what it touches is static and outlives a test, so TearDown
// must undo whatever SetUp or the test changed. A derived SetUp calls this one first.
class WindowScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 30.0f;

    void SetUp() override {
        // A benchmark borrows the scene outside any test.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name together keep test processes that run side by side out of each
        // other's folders.
        const std::string name = info ? std::string(info->test_suite_name()) + "-" + info->name() : "outside-a-test";
        scratch_ =
            std::filesystem::temp_directory_path() / ("tamsel-windows-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(scratch_);
        std::filesystem::create_directories(scratch_);
        previousFolder_ = Resources::Folder();
        Resources::SetFolder(std::string(TAMSEL_SOURCE_DIR) + "/content/packaged-resources");
        // The reset comes first, so that the cache folder is set on the instance the test will
        // use.
        Catalog::ContentCatalog::ResetForTesting();
        Catalog::ContentCatalog::Instance().resourceManager().cache().SetFolder((scratch_ / "cache").string());
        previousSink_ = Engine::Console::SetSink([this](Engine::LogType type, const std::string& text) {
            console_ += std::string(Engine::LogTypeName(type)) + ": " + text + "\n";
        });
        // One line per message, level first, as in "5 text". The middle argument is dropped. Like
        // the console sink, this captures the fixture and has to be detached in TearDown.
        Common::UnityLogHelper::nativeLogCallback = [this](int level, const std::string&, const std::string& text) {
            host_ += std::to_string(level) + " " + text + "\n";
        };
        MakeCanvas();
        router = Engine::GameObject::Create("PointerRouter")->AddComponent<UI::PointerRouter>();
    }

    void TearDown() override {
        // The windows go first, while the engine, the catalog and the resource manager they use
        // are still there.
        WindowMgr::DestroyInstanceForTesting();
        WindowMgr::UIRoot.reset();
        Common::Singleton<Common::ResManager>::DestroyInstanceForTesting();
        Catalog::ContentCatalog::ResetForTesting();
        Common::UnityLogHelper::ResetForTesting();
        Common::EventCenter::ResetForTesting();
        Common::ModuleContext::currentModule.reset();
        AppManager::Seams() = {};
        Engine::Console::SetSink(previousSink_);
        Resources::SetFolder(previousFolder_);
        std::filesystem::remove_all(scratch_);
    }

    // Also called again by tests that destroyed the root. It replaces both pointers but does not
    // remove an older canvas.
    void MakeCanvas() {
        uiRoot = Engine::GameObject::Create("UIRoot");
        canvas = UI::CreateCanvas("Canvas", {1080, 1920});
        canvas->SetParent(uiRoot);
    }

    void Frames(int count) { engine.StepFrames(count, kFrame); }

    // Presses and releases the pointer on the middle of the node over the next frames.
    void Click(const std::shared_ptr<Engine::GameObject>& node) {
        // A failed ASSERT leaves only this function; the calling test goes on with the failure
        // recorded.
        ASSERT_TRUE(node);
        auto rect = node->GetComponent<UI::UIRect>();
        ASSERT_TRUE(rect);
        const glm::vec2 at = rect->screenRect().center();
        const int now = engine.time().frameCount;
        // At frame 10 this presses in frame 11, releases in 12 and runs on to 13, so a click also
        // moves game time forward.
        UI::PointerTimeline(engine, *router).Down(now + 1, at).Up(now + 2, at).RunTo(now + 3);
    }

    // Only builds the path; callers create folders below the scratch folder themselves.
    std::string scratch(const std::string& relative) const { return (scratch_ / relative).string(); }

    // Declared before the objects so that it is destroyed after the pointers to them.
    Engine::Engine engine;
    std::shared_ptr<Engine::GameObject> uiRoot;
    std::shared_ptr<Engine::GameObject> canvas;
    std::shared_ptr<UI::PointerRouter> router;
    std::string console_;
    std::string host_;

private:
    std::filesystem::path scratch_;
    std::string previousFolder_;
    Engine::ConsoleSink previousSink_;
};

}  // namespace Tamsel::Testing
