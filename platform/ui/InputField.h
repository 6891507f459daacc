// A single-line text input field. A click focuses it; while focused, typed characters (Type)
// and Backspace change its text, and Submit ends the editing. Its text label, when set, shows
// the text, and the placeholder, when set, is shown while the text is empty. Headless: there
// is no keyboard, whoever stands for one calls Type, Backspace and Submit.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/InteractiveWidget.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/Visual.h"

namespace Tamsel::UI {

class InputField : public InteractiveWidget, public PointerClickReceiver {
public:
    // Raised with the new text on every change (typing, or set_text with another text).
    UIEvent<std::string> onValueChanged;
    // Raised with the text when an editing ends (Submit, or focus taken away).
    UIEvent<std::string> onEndEdit;

    std::shared_ptr<Text> textComponent;
    std::shared_ptr<Visual> placeholder;
    // Most characters (UTF-8 code points) the field takes; 0: no limit.
    int characterLimit = 0;

    const std::string& text() const { return text_; }
    // Sets the text (cut to the character limit) and raises onValueChanged when it changed.
    void set_text(std::string value);
    void SetTextWithoutNotify(std::string value);

    bool isFocused() const { return focused_; }
    // Focuses the field, as a click does, when it is interactable.
    void ActivateInputField();
    // Ends the editing: onEndEdit with the text, then the field loses its focus.
    void DeactivateInputField();

    // Keyboard input while focused: characters appended (up to the limit), the last character
    // taken away, the editing ended. Ignored while the field is not focused.
    void Type(std::string_view characters);
    void Backspace();
    void Submit() { DeactivateInputField(); }

    void OnPointerClick(PointerData& pointerData) override;

protected:
    void OnDisable() override;

private:
    void Show();
    std::string Limited(std::string value) const;

    std::string text_;
    bool focused_ = false;
};

}  // namespace Tamsel::UI
