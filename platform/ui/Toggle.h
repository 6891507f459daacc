// An on/off switch: a click flips it and raises onValueChanged with the new state; the
// graphic, when set, is shown while it is on.
#pragma once

#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace Tamsel::UI {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    UIEvent<bool> onValueChanged;
    std::shared_ptr<Graphic> graphic;

    bool isOn() const { return isOn_; }
    void set_isOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void OnPointerClick(PointerEventData& eventData) override;

private:
    bool isOn_ = false;
};

}  // namespace Tamsel::UI
