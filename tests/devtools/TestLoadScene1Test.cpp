// The scene-switch buttons: five labelled buttons where the screen height puts them, and a
// press that leaves the current script module (none of the paths is a host scene name).
#include <gtest/gtest.h>

#include "platform/imgui/GUI.h"
#include "platform/render/Screen.h"
#include "shell/devtools/TestLoadScene1.h"
#include "shell/scenes/SceneMgr.h"
#include "tests/imgui/GuiPointer.h"
#include "tests/scripthost/ScriptHostFixture.h"

namespace Tamsel::Testing {
namespace {

class TestLoadScene1Test : public ScriptHostFixture {
protected:
    void SetUp() override {
        ScriptHostFixture::SetUp();
        ASSERT_TRUE(host->LoadDebug(kFullAssembly)) << host->loadError();
        buttons = Engine::GameObject::Create("Buttons")->AddComponent<TestLoadScene1>();
    }
    void TearDown() override {
        pointer.reset();
        ScriptHostFixture::TearDown();
    }

    // The scripts' module calls so far.
    std::string ModuleCalls() {
        EXPECT_EQ(Exec("result = {} for text in Calls():gmatch('[^,]+') do "
                       "if text:find('Module') then result[#result + 1] = text end end "
                       "result = table.concat(result, ',')"),
                  "");
        return Global("result");
    }
    // The centre of button i in GUI pixels.
    static glm::vec2 Centre(int i) {
        const Gui::Rect r = TestLoadScene1::ButtonRect(i);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    std::shared_ptr<TestLoadScene1> buttons;
    std::unique_ptr<GuiPointer> pointer = std::make_unique<GuiPointer>(engine);
};

TEST_F(TestLoadScene1Test, FiveButtonsStackUpFromTheBottomOfTheScreen) {
    pointer->Frame();
    const auto& controls = Gui::GUI::controls();
    ASSERT_EQ(controls.size(), 5u);
    const float h = static_cast<float>(Render::Screen::height());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(controls[i].kind, Gui::ControlKind::Button);
        EXPECT_EQ(controls[i].text, "Load" + std::to_string(i));
        EXPECT_EQ(controls[i].rect, (Gui::Rect{10, h - 100.0f * i - 120, 100, 100})) << i;
    }
    EXPECT_EQ(buttons->paths[0], "Scenes/friendtalk");
    EXPECT_EQ(buttons->paths[3], "Scenes/roleinfo");
    for (const auto& path : buttons->paths) EXPECT_FALSE(SceneMgr::ContainScene(path)) << path;
}

TEST_F(TestLoadScene1Test, APressLeavesTheCurrentModuleAndEntersNone) {
    SceneMgr::Instance()->LoadScene("friend");
    EXPECT_EQ(ModuleCalls(), "EnterModule 2");
    pointer->Click(Centre(1));
    EXPECT_EQ(ModuleCalls(), "EnterModule 2,ExitModule 2");
    EXPECT_EQ(SceneMgr::Instance()->curSceneName, "");
    pointer->Click(Centre(4));  // no module to leave now
    EXPECT_EQ(ModuleCalls(), "EnterModule 2,ExitModule 2");
}

TEST_F(TestLoadScene1Test, APressThatEndsOnAnotherButtonOrBesideThemLoadsNothing) {
    SceneMgr::Instance()->LoadScene("role");
    pointer->Down(Centre(2));
    pointer->Up(Centre(3));
    pointer->Click({120, Centre(0).y});                           // just right of the buttons
    pointer->Click({50, TestLoadScene1::ButtonRect(0).y + 100});  // just below the lowest one
    EXPECT_EQ(ModuleCalls(), "EnterModule 1");
    EXPECT_EQ(SceneMgr::Instance()->curSceneName, "role");
}

TEST_F(TestLoadScene1Test, TheButtonsWhereTwoTouchBelongToTheUpperOneOnly) {
    SceneMgr::Instance()->LoadScene("ugc");
    // y = the top of button 0 = the bottom edge of button 1, which button 1 does not hold.
    pointer->Click({50, TestLoadScene1::ButtonRect(0).y});
    EXPECT_EQ(ModuleCalls(), "EnterModule 7,ExitModule 7");
}

}  // namespace
}  // namespace Tamsel::Testing
