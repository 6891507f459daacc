// A button whose press, release and hover notifications go to callbacks that scripts add.
// These four notifications reach only the callbacks (the button's own press and hover
// tracking does not run); the click still raises onClick.
#pragma once

#include <vector>

#include "platform/delegate/Delegate.h"
#include "platform/ui/Button.h"

namespace Tamsel::Common {

class CustomButton : public Tamsel::UI::Button {
public:
    // Called in order; a callback added twice is called twice.
    std::vector<Action> pointerDownCallback;
    std::vector<Action> pointerUpCallback;
    std::vector<Action> pointerEnterCallback;
    std::vector<Action> pointerExitCallback;

    void AddPointerDownEvent(Action callback) { pointerDownCallback.push_back(std::move(callback)); }
    void AddPointerUpEvent(Action callback) { pointerUpCallback.push_back(std::move(callback)); }
    void AddPointerEnterEvent(Action callback) { pointerEnterCallback.push_back(std::move(callback)); }
    void AddPointerExitEvent(Action callback) { pointerExitCallback.push_back(std::move(callback)); }

    void RemoveAllPointerDownEvent() { pointerDownCallback.clear(); }
    void RemoveAllPointerUpEvent() { pointerUpCallback.clear(); }
    void RemoveAllPointerEnterEvent() { pointerEnterCallback.clear(); }
    void RemoveAllPointerExitEvent() { pointerExitCallback.clear(); }

    void OnPointerDown(Tamsel::UI::PointerData& pointerData) override;
    void OnPointerUp(Tamsel::UI::PointerData& pointerData) override;
    void OnPointerEnter(Tamsel::UI::PointerData& pointerData) override;
    void OnPointerExit(Tamsel::UI::PointerData& pointerData) override;
};

}  // namespace Tamsel::Common
