// A component that takes every pointer notification and runs the reactions the content set
// for it, by notification kind. Subclasses override the handlers and call these.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UIEvent.h"

namespace Tamsel::UI {

// The enumerators don't follow the order of a gesture: Drag stands before BeginDrag, so comparing
// values doesn't tell which notification comes first.
enum class EventTriggerType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, Drag, BeginDrag, EndDrag };

// All eight handler interfaces are implemented whatever the entries hold, so a lookup by interface
// finds this component for every kind, even one without an entry.
class EventTrigger : public Tamsel::Engine::Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    using TriggerEvent = UIEvent<PointerEventData&>;
    struct Entry {
        // An entry whose kind is never set stands for PointerClick.
        EventTriggerType eventID = EventTriggerType::PointerClick;
        TriggerEvent callback;
    };

    // Nothing here keeps the kinds unique: a kind may have no entry, one or several, and content
    // can change the list directly.
    std::vector<Entry> triggers;

    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

private:
    void Execute(EventTriggerType id, PointerEventData& eventData);
};

}  // namespace Tamsel::UI
