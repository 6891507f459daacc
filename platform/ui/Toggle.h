// An on/off switch: a click flips it and raises onChanged with the new state; the
// checkmark, when set, is shown while it is on.
#pragma once

#include <memory>

#include "platform/ui/InteractiveWidget.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/Visual.h"

namespace Tamsel::UI {

class Toggle : public InteractiveWidget, public PointerClickReceiver {
public:
    UIEvent<bool> onChanged;
    std::shared_ptr<Visual> checkmark;

    bool on() const { return on_; }
    void set_on(bool value);
    void SetOnQuietly(bool value);

    void OnPointerClick(PointerData& pointerData) override;

private:
    bool on_ = false;
};

}  // namespace Tamsel::UI
