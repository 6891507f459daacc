// A drop-down: a list of options, one of which is its value. Its caption shows the chosen
// option's text. A click on it opens the list of options below it, one item per option (the
// list is a child object "Dropdown List" with items "Item <index>: <text>", each an element of
// the drop-down's size holding an image and a label); a click on an item chooses that option
// and closes the list, as does another click on the drop-down.
//
//   dropdown->ClearOptions();
//   dropdown->AddOptions({"全景模式", "自由模式"});
//   dropdown->onValueChanged.AddListener(Delegate<int>([](int index) { ... }));
//   dropdown->set_value(1);  // shows "自由模式", raises onValueChanged(1)
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/Assets.h"
#include "platform/ui/InteractiveWidget.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEvent.h"

namespace Tamsel::UI {

class Dropdown : public InteractiveWidget, public PointerClickReceiver {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<const Sprite> image;
    };

    UIEvent<int> onValueChanged;
    // The options as they stand; after changing the list directly, RefreshShownValue shows it.
    std::vector<OptionData> options;
    // The label that shows the chosen option's text (none: nothing is shown).
    std::shared_ptr<Text> captionText;

    // Appends options and refreshes the caption.
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptionData(const std::vector<OptionData>& more);
    // Drops every option; the value becomes 0 without a change notification and the caption
    // goes empty.
    void ClearOptions();

    int value() const { return value_; }
    // Limited to the options (0 when there are none); refreshes the caption and raises
    // onValueChanged when the value changes.
    void set_value(int index);
    void SetValueWithoutNotify(int index);
    // Shows the chosen option's text in the caption (empty when there is no such option).
    void RefreshShownValue();

    // Opens or closes the list of options.
    void Show();
    void Hide();
    bool isExpanded() const { return static_cast<bool>(list_.lock()); }
    // The open list, or none.
    std::shared_ptr<Engine::GameObject> list() const { return list_.lock(); }

    void OnPointerClick(PointerData& pointerData) override;

    // Called by an item of the open list when it is clicked.
    void ChooseItem(int index);

protected:
    void OnDisable() override;

private:
    int Clamp(int index) const;
    std::weak_ptr<Engine::GameObject> list_;
    int value_ = 0;
};

// An item of a drop-down's open list: a click on it chooses its option. It takes the press
// itself (a widget), so that the press and the click land on the same object.
class DropdownItem : public InteractiveWidget, public PointerClickReceiver {
public:
    std::weak_ptr<Dropdown> owner;
    int index = 0;

    void OnPointerClick(PointerData& pointerData) override;
};

}  // namespace Tamsel::UI
