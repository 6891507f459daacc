/*
 * Routes each kind of pointer event to the reactions registered for it: each handler passes its
 * own id to one shared method, which picks the matching entries and invokes them in list order
 * with the same event data.
 */
#include "platform/ui/EventTrigger.h"

namespace Tamsel::UI {

void EventTrigger::Execute(EventTriggerType id, PointerEventData& eventData) {
    // A copy of the matching reactions: a reaction may change the list.
    std::vector<TriggerEvent> matching;
    for (const auto& entry : triggers) {
        if (entry.eventID == id) matching.push_back(entry.callback);
    }
    // Entries removed by a reaction still run this time, and entries added wait for the next
    // event, as the copies alone are walked.
    for (const auto& callback : matching) callback.Invoke(eventData);
}

void EventTrigger::OnPointerEnter(PointerEventData& eventData) { Execute(EventTriggerType::PointerEnter, eventData); }
void EventTrigger::OnPointerExit(PointerEventData& eventData) { Execute(EventTriggerType::PointerExit, eventData); }
void EventTrigger::OnPointerDown(PointerEventData& eventData) { Execute(EventTriggerType::PointerDown, eventData); }
void EventTrigger::OnPointerUp(PointerEventData& eventData) { Execute(EventTriggerType::PointerUp, eventData); }
void EventTrigger::OnPointerClick(PointerEventData& eventData) { Execute(EventTriggerType::PointerClick, eventData); }
void EventTrigger::OnBeginDrag(PointerEventData& eventData) { Execute(EventTriggerType::BeginDrag, eventData); }
void EventTrigger::OnDrag(PointerEventData& eventData) { Execute(EventTriggerType::Drag, eventData); }
void EventTrigger::OnEndDrag(PointerEventData& eventData) { Execute(EventTriggerType::EndDrag, eventData); }

}  // namespace Tamsel::UI
