/*
 * Ties a button click to the on state of a toggle and keeps its group informed. Awake joins the
 * group and attaches the click listener; SetOn then goes through the group, which calls SetOff on
 * the former active toggle.
 */
#include "core/input/CustomToggle.h"

#include "core/input/CustomToggleGroup.h"

namespace Tamsel::Common {

std::shared_ptr<CustomToggle> CustomToggle::self() {
    return std::static_pointer_cast<CustomToggle>(shared_from_this());
}

bool CustomToggle::HasLiveGroup() const { return Tamsel::Engine::IsAlive(group); }

Action CustomToggle::SetOnListener() {
    std::weak_ptr<CustomToggle> weak = self();
    return Action(
        [weak] {
            if (auto toggle = weak.lock(); Tamsel::Engine::IsAlive(toggle)) toggle->SetOn();
        },
        this, "SetOn");
}

void CustomToggle::Awake() {
    if (HasLiveGroup()) group->AddToggle(self());
    if (button) button->onClick.AddListener(SetOnListener());
}

void CustomToggle::OnDestroy() {
    // Leaving has to happen here rather than in a destructor, where shared_from_this, used by
    // self(), would throw.
    if (HasLiveGroup()) group->RemoveToggle(self());
}

void CustomToggle::SetGroup(std::shared_ptr<CustomToggleGroup> newGroup) {
    if (newGroup == group) return;  // already a member: listing it twice changes nothing
    if (HasLiveGroup()) group->RemoveToggle(self());
    group = std::move(newGroup);
    if (HasLiveGroup()) group->AddToggle(self());
}

void CustomToggle::AddListener(Action callback) {
    if (!button) return;
    // A freshly built listener equals the one from Awake, so it can be removed. If it stayed and
    // ran first, isOn would already be true and the callback would be skipped.
    button->onClick.RemoveListener(SetOnListener());
    std::weak_ptr<CustomToggle> weak = self();
    button->onClick.AddListener(Action(
        [weak, callback = std::move(callback)] {
            auto toggle = weak.lock();
            if (!Tamsel::Engine::IsAlive(toggle) || toggle->isOn) return;
            toggle->SetOn();
            if (callback) callback();
        },
        this, "AddListener"));
}

void CustomToggle::RemoveListener() {
    if (button) button->onClick.RemoveAllListeners();
}

void CustomToggle::SetOn() {
    isOn = true;
    if (HasLiveGroup()) group->SetActiveToggle(self());
    if (selectImage) selectImage->Show();
}

void CustomToggle::SetOff() {
    isOn = false;
    if (selectImage) selectImage->Hide();
}

}  // namespace Tamsel::Common
