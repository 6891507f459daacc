/*
 * Turns the loosely typed parameters of an open into a stored mode, texts and actions, and writes
 * them into labels and button rows once an instance exists. An open may come before the template
 * has arrived, so OnOpen touches no node and leaves the writing to OnRefresh. Clicks reach
 * CloseThenRun through weakly held listeners, and it hides the alert before the caller's action
 * runs.
 */
#include "shell/windows/Window_CommonAlert.h"

#include "shell/windows/WindowNodes.h"

namespace Tamsel {
namespace {

// Only a missing parameter gives the default; one that is present but not a text gives an empty
// string, so a number at position 1 shows a blank title, not "Title".
std::string TextOrNone(const WindowParams& parameters, size_t position, const char* byDefault) {
    if (!HasParam(parameters, position)) return byDefault;
    return TextParam(parameters, position).value_or(std::string());
}

void Write(const std::shared_ptr<UI::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

void SetActive(const std::shared_ptr<Engine::GameObject>& object, bool active) {
    if (Engine::IsAlive(object)) object->SetActive(active);
}

}  // namespace

void Window_CommonAlert::OnOpen(const WindowParams& parameters) {
    // The same window object is opened again and again: without this reset, an open with no
    // parameter 0 would keep the mode of the alert before it.
    btnMode = BtnMode::TwoBtn;
    if (HasParam(parameters, 0)) {
        // A mode, or its number as the scripts pass it.
        const auto number = ValueParam<int>(parameters, 0);
        if (auto mode = ValueParam<BtnMode>(parameters, 0)) {
            btnMode = *mode;
        } else if (number && (*number == 0 || *number == 1)) {
            // The range is checked before the cast, so a number such as 2 never becomes a mode
            // that would hide both rows; it is logged and TwoBtn stays.
            btnMode = static_cast<BtnMode>(*number);
        } else {
            Common::UnityLogHelper::Error("Window_CommonAlert: parameter 0 is not a button mode; two buttons shown");
        }
    }
    title = TextOrNone(parameters, 1, "Title");
    content = TextOrNone(parameters, 2, "Content");
    cancleStr = TextOrNone(parameters, 3, "Cancle");
    confirmStr = TextOrNone(parameters, 4, "Confirm");
    onCancleBtnClick = ActionParam(parameters, 5);
    onConfirmBtnClick = ActionParam(parameters, 6);
}

// Runs once per instance, so each button gets one listener per action, and a reopen after Destroy
// replaces the cached nodes with those of the new instance.
void Window_CommonAlert::OnAssetLoaded() {
    using WindowNodes::Require;
    const auto& name = windowName();
    titleTMP = Require<UI::Text>(transform, name, kTitlePath, "label");
    contentTMP = Require<UI::Text>(transform, name, kContentPath, "label");
    rowMode1_ = FindNode(kRowMode1Path);
    rowMode2_ = FindNode(kRowMode2Path);
    cancleBtn_Mode1 = Require<UI::Button>(transform, name, kCancelMode1Path, "button");
    confirmBtn_Mode1 = Require<UI::Button>(transform, name, kConfirmMode1Path, "button");
    confirmBtn_Mode2 = Require<UI::Button>(transform, name, kConfirmMode2Path, "button");
    // A missing button gives a null label, which Write skips later.
    auto labelOf = [](const std::shared_ptr<UI::Button>& button) {
        auto object = button ? button->gameObject() : nullptr;
        return object ? WindowNodes::FindInChildren<UI::Text>(*object) : nullptr;
    };
    cancleTMP_Mode1 = labelOf(cancleBtn_Mode1);
    confirmTMP_Mode1 = labelOf(confirmBtn_Mode1);
    confirmTMP_Mode2 = labelOf(confirmBtn_Mode2);

    // The buttons hold the window weakly: it may go before its instance does.
    std::weak_ptr<Window_CommonAlert> self = std::static_pointer_cast<Window_CommonAlert>(shared_from_this());
    const Common::Action cancel(
        [self] {
            if (auto window = self.lock()) window->OnCancle();
        },
        this, "OnCancle");
    const Common::Action confirm(
        [self] {
            if (auto window = self.lock()) window->OnConfirm();
        },
        this, "OnConfirm");
    if (cancleBtn_Mode1) cancleBtn_Mode1->onClick.AddListener(cancel);
    if (confirmBtn_Mode1) confirmBtn_Mode1->onClick.AddListener(confirm);
    if (confirmBtn_Mode2) confirmBtn_Mode2->onClick.AddListener(confirm);
}

// Show calls this even when the alert is already visible, so a second Open replaces the texts in
// place.
void Window_CommonAlert::OnRefresh() {
    SetActive(rowMode1_, btnMode == BtnMode::TwoBtn);
    SetActive(rowMode2_, btnMode == BtnMode::OneBtn);
    Write(titleTMP, title);
    Write(contentTMP, content);
    Write(cancleTMP_Mode1, cancleStr);
    Write(confirmTMP_Mode1, confirmStr);
    Write(confirmTMP_Mode2, confirmStr);
    // Laid out at once: a text of one line is centred, a longer one starts at the left; both
    // sit on the vertical middle.
    if (contentTMP) contentTMP->alignment = contentTMP->lineCount() == 1 ? UI::TextAlign::Center : UI::TextAlign::Left;
}

// Lets go of whatever the callers' actions hold. It is not reached when the alert is closed before
// its template arrives; the next OnOpen then overwrites them.
void Window_CommonAlert::OnClose() {
    onCancleBtnClick = {};
    onConfirmBtnClick = {};
}

void Window_CommonAlert::CloseThenRun(Common::Action& action) {
    // The parameter refers to a member that OnClose empties, so without this copy nothing would be
    // left to run after Close.
    const Common::Action taken = action;
    // Were the action run first and it opened the alert again, this call would hide the new alert
    // at once.
    Close();
    if (taken) taken();
}

void Window_CommonAlert::OnCancle() { CloseThenRun(onCancleBtnClick); }

void Window_CommonAlert::OnConfirm() { CloseThenRun(onConfirmBtnClick); }

}  // namespace Tamsel
