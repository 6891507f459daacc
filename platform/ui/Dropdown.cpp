/*
 * Keeps a chosen index into a list of options and mirrors that option's text in a caption. Showing
 * builds a list object with one item per option; a click on an item goes through its weak owner
 * back to the drop-down, which closes the list and then sets the value. The weak list handle
 * doubles as the expanded state: the drop-down counts as open while that object can be locked.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIObjects.h"

namespace Tamsel::UI {

int Dropdown::Clamp(int index) const {
    // With no options the upper bound would be -1, below the lower one, which `std::clamp` does
    // not allow.
    if (options.empty()) return 0;
    return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& text : texts) options.push_back({text, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptionData(const std::vector<OptionData>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::SetValueWithoutNotify(int index) {
    value_ = Clamp(index);
    RefreshShownValue();
}

void Dropdown::set_value(int index) {
    const int next = Clamp(index);
    if (next == value_) {
        // The index is the same, but the option's text may have changed since it was last shown.
        RefreshShownValue();
        return;
    }
    value_ = next;
    RefreshShownValue();
    onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    if (!captionText) return;
    captionText->text = value_ >= 0 && value_ < static_cast<int>(options.size()) ? options[value_].text : "";
}

void Dropdown::Show() {
    auto self = gameObject();
    auto rect = uiRect();
    if (!self || !rect || isExpanded() || !IsInteractable()) return;
    const glm::vec2 itemSize = rect->size;
    // For 3 options of 160 by 30 the list is 160 by 90, and item 2 sits at y = -60.
    const auto count = static_cast<float>(options.size());
    // The list hangs from the drop-down's lower edge.
    auto list = CreateUIObject("Dropdown List", self, {{0, 0}, {itemSize.x, itemSize.y * count}, {0, 1}, {0, 0}});
    auto owner = std::static_pointer_cast<Dropdown>(shared_from_this());
    for (size_t i = 0; i < options.size(); ++i) {
        const std::string name = "Item " + std::to_string(i) + ": " + options[i].text;
        auto item = CreateUIObject(name, list, {{0, -itemSize.y * static_cast<float>(i)}, itemSize, {0, 1}, {0, 1}});
        item->AddComponent<Image>()->sprite = options[i].image;
        auto entry = item->AddComponent<DropdownItem>();
        entry->owner = owner;
        entry->index = static_cast<int>(i);
        auto label = CreateUIObject("Item Label", item, {{0, 0}, itemSize, {0.5f, 0.5f}, {0.5f, 0.5f}});
        auto text = label->AddComponent<Text>();
        text->text = options[i].text;
        text->catchesPointer = false;
        if (captionText) text->fontSize = captionText->fontSize;
    }
    list_ = list;
}

void Dropdown::Hide() {
    auto list = list_.lock();
    // Cleared first, so `isExpanded` is false at once, although the object lasts until later.
    list_.reset();
    if (!list) return;
    // Out of sight at once; gone at the end of the frame (a click on one of its items may be
    // being delivered right now).
    list->SetActive(false);
    Engine::Destroy(list);
}

void Dropdown::OnPointerClick(PointerData& pointerData) {
    if (pointerData.button != PointerButton::Left || !IsInteractable()) return;
    if (isExpanded()) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::ChooseItem(int index) {
    // Closed before the value is set, so that change listeners see a closed list and may open it
    // again.
    Hide();
    set_value(index);
}

void Dropdown::OnDisable() { Hide(); }

void DropdownItem::OnPointerClick(PointerData& pointerData) {
    if (pointerData.button != PointerButton::Left) return;
    // The drop-down may have stopped being interactable while its list stood open.
    if (auto dropdown = owner.lock(); dropdown && dropdown->IsInteractable()) dropdown->ChooseItem(index);
}

}  // namespace Tamsel::UI
