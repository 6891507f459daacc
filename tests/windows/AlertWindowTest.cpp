// The shell's alert over its packaged template: defaults, both button modes clicked through
// the pointer, actions that open the next alert, parameters of the wrong type, and the
// content's alignment by its line count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/windows/Window_CommonAlert.h"
#include "tests/windows/WindowScene.h"

namespace {

using namespace Tamsel;
namespace Engine = Tamsel::Engine;
using Mode = Window_CommonAlert::BtnMode;

// The helpers look the alert up through WindowMgr on each call instead of keeping a pointer, so
// they follow whatever is registered at that moment. None of them checks for null, so a test has
// to open the alert before it uses one.
class AlertWindowTest : public Testing::WindowScene {
protected:
    std::shared_ptr<Window_CommonAlert> Alert() { return WindowMgr::Find<Window_CommonAlert>(); }
    std::shared_ptr<Engine::GameObject> Node(const char* path) { return Alert()->transform->transform().Find(path); }
    std::string Label(const char* path) { return Node(path)->GetComponent<UI::Text>()->text; }
    bool Active(const char* path) { return Node(path)->activeInHierarchy(); }
    // The action writes into the fixture through a captured this, so it may only run while the
    // test is alive. The text is what lands in actions when it runs.
    Common::Action Note(const std::string& what) {
        return Common::Action([this, what] { actions.push_back(what); }, nullptr, what);
    }
    std::vector<std::string> actions;
};

TEST_F(AlertWindowTest, WithoutParametersShowsTheDefaultsAndBothButtonsOnlyClose) {
    WindowMgr::Open<Window_CommonAlert>();
    ASSERT_TRUE(Alert()->IsShowing());
    EXPECT_EQ(Label("Root/Title"), "Title");
    EXPECT_EQ(Label("Root/Content"), "Content");
    EXPECT_EQ(Label("Root/BtnRoot_Mode1/CancleBtn/Text"), "Cancle");
    EXPECT_EQ(Label("Root/BtnRoot_Mode1/ConfirmBtn/Text"), "Confirm");
    EXPECT_TRUE(Active("Root/BtnRoot_Mode1"));
    EXPECT_FALSE(Active("Root/BtnRoot_Mode2"));

    // Each click closes the alert, so it is opened again before the next button is pressed.
    for (const char* button : {"Root/BtnRoot_Mode1/CancleBtn", "Root/BtnRoot_Mode1/ConfirmBtn"}) {
        SCOPED_TRACE(button);
        WindowMgr::Open<Window_CommonAlert>();
        Click(Node(button));
        // Both levels are checked: the window's own wish to be shown, and the active flag of its
        // instance. The alert stays registered after the click, otherwise Alert() would be null
        // here.
        EXPECT_FALSE(Alert()->IsLogicShowing);
        EXPECT_FALSE(Alert()->transform->activeSelf());
    }
    EXPECT_TRUE(host_.empty()) << host_;
}

TEST_F(AlertWindowTest, EachButtonRunsItsActionThroughThePointer) {
    struct Case {
        Mode mode;
        const char* button;
        std::vector<std::string> ran;
    };
    const Case cases[] = {
        {Mode::TwoBtn, "Root/BtnRoot_Mode1/CancleBtn", {"cancel"}},
        {Mode::TwoBtn, "Root/BtnRoot_Mode1/ConfirmBtn", {"confirm"}},
        {Mode::OneBtn, "Root/BtnRoot_Mode2/ConfirmBtn", {"confirm"}},
    };
    // The cases share one registered alert, so each open has to undo the mode and the actions of
    // the case before it. The third case, for example, must switch Mode1 off after two rounds that
    // had it on.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        actions.clear();
        WindowMgr::Open<Window_CommonAlert>(c.mode, std::string("T"), std::string("C"), std::string("No"),
                                            std::string("Yes"), Note("cancel"), Note("confirm"));
        EXPECT_EQ(Active("Root/BtnRoot_Mode1"), c.mode == Mode::TwoBtn);
        EXPECT_EQ(Active("Root/BtnRoot_Mode2"), c.mode == Mode::OneBtn);
        // Expected in the two-button cases as well, where this button is hidden: the confirm text
        // goes to the labels of both modes.
        EXPECT_EQ(Label("Root/BtnRoot_Mode2/ConfirmBtn/Text"), "Yes");
        Click(Node(c.button));
        EXPECT_EQ(actions, c.ran);
        EXPECT_FALSE(Alert()->IsLogicShowing);
    }
    // A click beside the buttons lands on the alert's backdrop: nothing runs, the alert stays.
    actions.clear();
    WindowMgr::Open<Window_CommonAlert>(Mode::TwoBtn, std::string("T"), std::string("C"), std::string("No"),
                                        std::string("Yes"), Note("cancel"), Note("confirm"));
    Click(Node("Root/Title"));
    EXPECT_TRUE(actions.empty());
    EXPECT_TRUE(Alert()->IsShowing());
}

TEST_F(AlertWindowTest, AnActionThatOpensTheNextAlertKeepsItOpen) {
    // As the start-up's retry does: the confirm action leads to a new alert.
    const Common::Action openNext(
        [this] {
            actions.push_back("retry");
            WindowMgr::Open<Window_CommonAlert>(Mode::OneBtn, std::string("Again"), std::string("Second try"));
        },
        nullptr, "retry");
    WindowMgr::Open<Window_CommonAlert>(Mode::TwoBtn, std::string("First"), std::string("Failed"), std::string("Quit"),
                                        std::string("Retry"), Common::Action(), openNext);
    Click(Node("Root/BtnRoot_Mode1/ConfirmBtn"));
    EXPECT_EQ(actions, std::vector<std::string>{"retry"});
    ASSERT_TRUE(Alert()->IsShowing());
    EXPECT_EQ(Label("Root/Title"), "Again");
    EXPECT_EQ(Label("Root/Content"), "Second try");
    EXPECT_TRUE(Active("Root/BtnRoot_Mode2"));

    // The second alert's button takes none of the first one's actions.
    Click(Node("Root/BtnRoot_Mode2/ConfirmBtn"));
    EXPECT_EQ(actions, std::vector<std::string>{"retry"});
    EXPECT_FALSE(Alert()->IsLogicShowing);
}

TEST_F(AlertWindowTest, ParametersOfAnotherTypeCountAsNone) {
    // By position, 42 stands where the title goes and gives an empty title, not the default
    // "Title". A C string literal is accepted as content, the std::string in the cancel action's
    // place leaves that action unset, and a plain std::function works as the confirm action.
    WindowMgr::Open<Window_CommonAlert>(Mode::TwoBtn, 42, "C string", std::string("No"), std::string("Yes"),
                                        std::string("not an action"),
                                        std::function<void()>([this] { actions.push_back("function"); }));
    EXPECT_EQ(Label("Root/Title"), "");
    EXPECT_EQ(Label("Root/Content"), "C string");
    EXPECT_FALSE(Alert()->onCancleBtnClick);
    Click(Node("Root/BtnRoot_Mode1/ConfirmBtn"));
    EXPECT_EQ(actions, std::vector<std::string>{"function"});

    WindowMgr::Open<Window_CommonAlert>(1);  // the mode's number, as the scripts pass it
    EXPECT_TRUE(Active("Root/BtnRoot_Mode2"));
    // Checked before the next open, because up to here the wrong title and action types must not
    // have logged anything. Only the bad mode below does.
    EXPECT_TRUE(host_.empty()) << host_;
    // A mode that cannot be read falls back to two buttons and is reported. The title was not
    // passed at all this time, so it shows its default.
    WindowMgr::Open<Window_CommonAlert>(std::string("not a mode"));
    EXPECT_TRUE(Active("Root/BtnRoot_Mode1"));
    EXPECT_EQ(Label("Root/Title"), "Title");
    EXPECT_NE(host_.find("Window_CommonAlert: parameter 0 is not a button mode"), std::string::npos) << host_;
}

TEST_F(AlertWindowTest, ContentOfOneLineIsCentredAndLongerStartsLeft) {
    struct Case {
        std::string content;
        UI::TextAlign alignment;
    };
    const Case cases[] = {
        {"Short notice", UI::TextAlign::Center},
        {"One line\nand another", UI::TextAlign::Left},
        {"A content text that is far too long to fit into the one line of the alert's content label",
         UI::TextAlign::Left},
        {"初始化配置出错，请重试!", UI::TextAlign::Center},
        {"初始化配置出错，请重试! 初始化配置出错，请重试! 初始化配置出错", UI::TextAlign::Left},
    };
    // One alert serves the cases in turn, so the alignment has to be worked out anew on each open:
    // the fourth case must return to Center after two that set Left. A line break counts as a
    // second line, and so does wrapping, as the 12 characters of the fourth text stay centred
    // while the 33 of the fifth do not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        WindowMgr::Open<Window_CommonAlert>(Mode::OneBtn, std::string("T"), c.content);
        EXPECT_EQ(Alert()->contentTMP->alignment, c.alignment);
    }
}

TEST_F(AlertWindowTest, ClosingForgetsTheActions) {
    WindowMgr::Open<Window_CommonAlert>(Mode::OneBtn, std::string("T"), std::string("C"), std::string(""),
                                        std::string("OK"), Note("cancel"), Note("confirm"));
    // Closing without destroying keeps the window registered, so Alert() still finds it below.
    WindowMgr::Close<Window_CommonAlert>(false);
    EXPECT_FALSE(Alert()->onConfirmBtnClick);
    // Called directly because a hidden button cannot be clicked. An action that had survived the
    // close would add "confirm" to the list.
    Alert()->OnConfirm();
    EXPECT_TRUE(actions.empty());
}

}  // namespace
