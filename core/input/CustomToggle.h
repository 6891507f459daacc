// An exclusive toggle made of a button and a selection image: a click on the button switches
// it on, and its group switches the one that was on before off. The references (button,
// image, group) are set by the content before the toggle wakes.
#pragma once

#include <memory>

#include "platform/delegate/Delegate.h"
#include "platform/engine/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Tamsel::Common {

class CustomToggleGroup;

class CustomToggle : public Tamsel::Engine::Component {
public:
    std::shared_ptr<Tamsel::UI::Image> selectImage;  // shown while on
    std::shared_ptr<Tamsel::UI::Button> button;      // its click switches the toggle on
    std::shared_ptr<CustomToggleGroup> group;
    bool isOn = false;

    // Leaves the former group, if any, and joins this one (none: no group).
    void SetGroup(std::shared_ptr<CustomToggleGroup> newGroup);
    // Replaces the plain switching: a click on a toggle that is off switches it on and then
    // calls the callback; a click on a toggle that is on does nothing.
    void AddListener(Action callback);
    // Removes every listener that code added to the button's click; clicks then do nothing.
    void RemoveListener();
    void SetOn();
    // Switches off without telling the group.
    void SetOff();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<CustomToggle> self();
    bool HasLiveGroup() const;
    // The button listener that runs SetOn; all of them compare equal for one toggle. It holds
    // the toggle weakly, since the button may outlive it.
    Action SetOnListener();
};

}  // namespace Tamsel::Common
