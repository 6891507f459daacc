// The immediate-mode GUI: its click rules as a table, one click per up, the pass's order and
// boundary, and calls outside a pass.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/imgui/GUI.h"
#include "platform/imgui/GuiBehaviour.h"
#include "tests/imgui/GuiPointer.h"
#include "tests/support/ConsoleLines.h"

namespace Tamsel::Gui {
namespace {

// Draws what its function draws, and counts its passes.
class Drawer : public GuiBehaviour {
public:
    std::function<void()> draw;
    int passes = 0;
    void OnGUI() override {
        // Counted before drawing, so a pass whose draw throws is still counted.
        ++passes;
        if (draw) draw();
    }
};

class GuiTest : public ::testing::Test {
protected:
    std::shared_ptr<Drawer> AddDrawer(const std::string& name) {
        return Engine::GameObject::Create(name)->AddComponent<Drawer>();
    }

    Engine::Engine engine;
    // Declared after the engine because it keeps a reference to it; members are destroyed in
    // reverse order, so the pointer goes first.
    Testing::GuiPointer pointer{engine};
};

struct ClickCase {
    const char* name;
    std::optional<glm::vec2> down;  // none: the up has no press
    std::optional<glm::vec2> via;   // where the pointer is while held
    glm::vec2 up;
    bool clicked;
};

TEST_F(GuiTest, AButtonIsClickedWhenThePressWentDownAndCameUpInsideIt) {
    // Covers x from 100 up to but not including 150, and y from 200 up to but not including 230.
    const Rect rect{100, 200, 50, 30};
    const std::vector<ClickCase> cases = {
        {"down inside, up inside", glm::vec2{110, 210}, std::nullopt, {140, 220}, true},
        {"down inside, up outside", glm::vec2{110, 210}, std::nullopt, {160, 220}, false},
        {"down outside, up inside", glm::vec2{90, 210}, std::nullopt, {110, 210}, false},
        {"up without down", std::nullopt, std::nullopt, {110, 210}, false},
        {"down inside, out and back in, up inside", glm::vec2{110, 210}, glm::vec2{400, 400}, {120, 215}, true},
        {"left and top edges are inside", glm::vec2{100, 200}, std::nullopt, {100, 200}, true},
        {"right edge is outside", glm::vec2{110, 210}, std::nullopt, {150, 210}, false},
        {"bottom edge is outside", glm::vec2{110, 230}, std::nullopt, {110, 230}, false},
    };
    for (const auto& c : cases) {
        // Drops the button state and position left by the previous row, which the row without a
        // press depends on.
        Engine::Mouse::Reset();
        auto drawer = AddDrawer(c.name);
        std::vector<bool> answers;
        drawer->draw = [&] { answers.push_back(GUI::Button(rect, "OK")); };
        if (c.down) pointer.Down(*c.down);
        if (c.via) {
            pointer.MoveTo(*c.via);
            // MoveTo does not step, so this frame lets a pass see the held pointer away from the
            // button before it returns.
            pointer.Frame();
        }
        // Discards the answers of the press and drag frames; what remains is one answer for the up
        // and one for the frame after it.
        answers.clear();
        pointer.Up(c.up);
        pointer.Frame();  // the frame after the up clicks nothing
        EXPECT_EQ(answers, (std::vector<bool>{c.clicked, false})) << c.name;
        // Every row uses the same rectangle, so a surviving drawer could take the next row's
        // click. Its function also refers to this iteration's answers, which are about to go out
        // of scope.
        engine.DestroyImmediate(drawer->gameObject());
    }
}

TEST_F(GuiTest, OtherButtonsAndAHeldPressClickNothing) {
    auto drawer = AddDrawer("gui");
    int clicks = 0;
    drawer->draw = [&] { clicks += GUI::Button({0, 0, 100, 100}, "A") ? 1 : 0; };
    pointer.Down({50, 50}, 1);  // the secondary button
    pointer.Up({50, 50}, 1);
    pointer.Down({50, 50});
    // Together with the step inside Down, the press is now held for three frames without a click.
    pointer.Frame();
    pointer.Frame();
    EXPECT_EQ(clicks, 0);
    pointer.Up({50, 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(GuiTest, OneUpClicksOnlyTheFirstButtonThatHoldsIt) {
    auto first = AddDrawer("first");
    auto second = AddDrawer("second");
    std::vector<std::string> clicked;
    // Both buttons cover the same area, and the up goes to the one called first, not to the one
    // drawn last. Once taken, it is gone for the second drawer as well.
    first->draw = [&] {
        if (GUI::Button({0, 0, 100, 100}, "under")) clicked.push_back("first under");
        if (GUI::Button({0, 0, 100, 100}, "over")) clicked.push_back("first over");
    };
    second->draw = [&] {
        if (GUI::Button({0, 0, 100, 100}, "other")) clicked.push_back("second");
    };
    pointer.Click({10, 10});
    EXPECT_EQ(clicked, (std::vector<std::string>{"first under"}));
}

TEST_F(GuiTest, ThePassListsItsControlsInCallOrderAndSkipsDisabledDrawers) {
    auto shown = AddDrawer("shown");
    auto hidden = AddDrawer("hidden");
    shown->draw = [] {
        GUI::Label({1, 2, 3, 4}, "name=Ann");
        GUI::Button({5, 6, 7, 8}, "Load0");
    };
    hidden->draw = [] { GUI::Label({0, 0, 1, 1}, "hidden"); };
    hidden->set_enabled(false);
    pointer.Frame();
    // The list describes the latest pass only: two controls here, then one after the next frame,
    // not three.
    ASSERT_EQ(GUI::controls().size(), 2u);
    EXPECT_EQ(GUI::controls()[0].kind, ControlKind::Label);
    EXPECT_EQ(GUI::controls()[0].text, "name=Ann");
    EXPECT_EQ(GUI::controls()[1].rect, (Rect{5, 6, 7, 8}));
    EXPECT_EQ(hidden->passes, 0);
    hidden->set_enabled(true);
    // An inactive game object silences its drawer just as a disabled component does, so shown
    // stays at one pass.
    shown->gameObject()->SetActive(false);
    pointer.Frame();
    ASSERT_EQ(GUI::controls().size(), 1u);
    EXPECT_EQ(GUI::controls()[0].text, "hidden");
    EXPECT_EQ(shown->passes, 1);
}

TEST_F(GuiTest, ADrawerThatThrowsIsLoggedAndTheOthersStillDraw) {
    Testing::ConsoleLines console;
    auto failing = AddDrawer("failing");
    auto after = AddDrawer("after");
    // The failing drawer is added first, so the other one draws only if the pass carries on past
    // the exception.
    failing->draw = [] { throw std::runtime_error("broken"); };
    pointer.Frame();
    EXPECT_EQ(after->passes, 1);
    ASSERT_FALSE(console.lines.empty());
    EXPECT_NE(console.lines.front().find("OnGUI"), std::string::npos) << console.lines.front();
    // The pass must be closed even though a drawer left it by throwing; otherwise later calls
    // outside a pass would be taken as inside one.
    EXPECT_FALSE(GUI::inPass());
}

TEST_F(GuiTest, ControlsOutsideAPassDoNothingAndSaySo) {
    Testing::ConsoleLines console;
    // No engine step follows, so no pass is open to take this release and Button must answer
    // false.
    Engine::Mouse::ReleaseButton(0);
    EXPECT_FALSE(GUI::Button({0, 0, 10, 10}, "Load0"));
    GUI::Label({0, 0, 10, 10}, "x");
    EXPECT_EQ(console.lines, (std::vector<std::string>{"error: GUI.Button(\"Load0\") was called outside a GUI pass",
                                                       "error: GUI.Label(\"x\") was called outside a GUI pass"}));
}

TEST_F(GuiTest, ThePointerIsTurnedOverWithTheScreenHeight) {
    // Undoes what GuiPointer::ToScreen does: a mouse 40 below the top edge reads as GUI y 40. No
    // frame is needed, as the position is read directly.
    Engine::Mouse::MoveTo({30, static_cast<float>(Render::Screen::height()) - 40});
    EXPECT_EQ(GUI::PointerPosition(), glm::vec2(30, 40));
}

}  // namespace
}  // namespace Tamsel::Gui
