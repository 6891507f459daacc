/*
 * Edits UTF-8 text held in text_. Typing and Backspace build a new string and pass it through
 * set_text, which limits it, refreshes the label and placeholder, and notifies listeners last, so
 * they find the display up to date.
 */
#include "platform/ui/InputField.h"

namespace Tamsel::UI {

namespace {

// Whether the byte continues a UTF-8 sequence rather than starting a character.
bool Continues(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

std::string InputField::Limited(std::string value) const {
    if (characterLimit <= 0) return value;
    int characters = 0;
    for (size_t i = 0; i < value.size(); ++i) {
        if (Continues(value[i])) continue;
        // The cut falls before the first character over the limit, never inside one: with limit 2,
        // "aéb" (4 bytes) stops at byte 3 and leaves "aé".
        if (characters++ == characterLimit) {
            value.resize(i);
            break;
        }
    }
    return value;
}

void InputField::Show() {
    if (textComponent) textComponent->text = text_;
    if (placeholder) placeholder->set_enabled(text_.empty());
}

void InputField::SetTextWithoutNotify(std::string value) {
    text_ = Limited(std::move(value));
    Show();
}

void InputField::set_text(std::string value) {
    value = Limited(std::move(value));
    // Compared after limiting, so typing into a full field raises nothing.
    if (value == text_) return;
    text_ = std::move(value);
    Show();
    onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
    if (IsInteractable()) focused_ = true;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener that calls Submit again returns at the check above
    // and onEndEdit isn't raised twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::Type(std::string_view characters) {
    if (!focused_ || !IsInteractable() || characters.empty()) return;
    set_text(text_ + std::string(characters));
}

void InputField::Backspace() {
    if (!focused_ || !IsInteractable() || text_.empty()) return;
    size_t end = text_.size() - 1;
    while (end > 0 && Continues(text_[end])) --end;
    // For "aé" the loop steps back from byte 2 to byte 1, and "a" remains.
    set_text(text_.substr(0, end));
}

void InputField::OnPointerClick(PointerData& pointerData) {
    if (pointerData.button != PointerButton::Left) return;
    ActivateInputField();
}

void InputField::OnDisable() { DeactivateInputField(); }

}  // namespace Tamsel::UI
