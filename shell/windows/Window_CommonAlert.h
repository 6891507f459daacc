// The shell's alert: a title, a content text and either two buttons (cancel and confirm) or
// one (confirm), each with a text and an action. Open parameters by position, a missing one
// taking its default: 0 the button mode (TwoBtn), 1 the title ("Title"), 2 the content
// ("Content"), 3 the cancel text ("Cancle"), 4 the confirm text ("Confirm"), 5 the cancel
// action, 6 the confirm action (none). A text or action of another type counts as none.
//
// A button closes the alert and then runs its action, so an action may open the next alert.
#pragma once

#include <memory>
#include <string>

#include "platform/delegate/Delegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/windows/Window_Base.h"

namespace Tamsel {

class Window_CommonAlert : public Window_Base {
public:
    enum class BtnMode : int { TwoBtn = 0, OneBtn = 1 };

    // Node paths below the template's root.
    static constexpr const char* kTitlePath = "Root/Title";
    static constexpr const char* kContentPath = "Root/Content";
    static constexpr const char* kRowMode1Path = "Root/BtnRoot_Mode1";
    static constexpr const char* kCancelMode1Path = "Root/BtnRoot_Mode1/CancleBtn";
    static constexpr const char* kConfirmMode1Path = "Root/BtnRoot_Mode1/ConfirmBtn";
    static constexpr const char* kRowMode2Path = "Root/BtnRoot_Mode2";
    static constexpr const char* kConfirmMode2Path = "Root/BtnRoot_Mode2/ConfirmBtn";

    BtnMode btnMode = BtnMode::TwoBtn;
    std::string title;
    std::string content;
    std::string cancleStr;
    std::string confirmStr;
    std::shared_ptr<UI::Text> titleTMP;
    std::shared_ptr<UI::Text> contentTMP;
    std::shared_ptr<UI::Text> cancleTMP_Mode1;
    std::shared_ptr<UI::Text> confirmTMP_Mode1;
    std::shared_ptr<UI::Text> confirmTMP_Mode2;
    std::shared_ptr<UI::Button> cancleBtn_Mode1;
    std::shared_ptr<UI::Button> confirmBtn_Mode1;
    std::shared_ptr<UI::Button> confirmBtn_Mode2;
    Common::Action onCancleBtnClick;
    Common::Action onConfirmBtnClick;

    void OnCancle();
    void OnConfirm();

protected:
    friend class Window_Base;
    Window_CommonAlert() = default;

    void OnOpen(const WindowParams& parameters) override;
    void OnAssetLoaded() override;
    void OnClose() override;
    void OnRefresh() override;

private:
    // Takes the action, closes the alert (which forgets both actions), then runs the action.
    void CloseThenRun(Common::Action& action);

    std::shared_ptr<Engine::GameObject> rowMode1_;
    std::shared_ptr<Engine::GameObject> rowMode2_;
};

}  // namespace Tamsel
