/*
 * Maps each pointer notification to its kind and hands it to Run, which invokes the matching
 * entries in list order, passing the same PointerData to each one.
 */
#include "platform/ui/PointerTrigger.h"

namespace Tamsel::UI {

void PointerTrigger::Run(PointerTriggerKind id, PointerData& pointerData) {
    // A copy of the matching reactions: a reaction may change the list.
    std::vector<Reaction> matching;
    for (const auto& entry : entries) {
        if (entry.kind == id) matching.push_back(entry.reaction);
    }
    // Walking entries itself here would leave the loop with invalid iterators as soon as a
    // reaction added an entry and the vector reallocated. With the copy, entries added or removed
    // by a reaction count from the next notification on.
    for (const auto& reaction : matching) reaction.Invoke(pointerData);
}

void PointerTrigger::OnPointerEnter(PointerData& pointerData) { Run(PointerTriggerKind::PointerEnter, pointerData); }
void PointerTrigger::OnPointerExit(PointerData& pointerData) { Run(PointerTriggerKind::PointerExit, pointerData); }
void PointerTrigger::OnPointerDown(PointerData& pointerData) { Run(PointerTriggerKind::PointerDown, pointerData); }
void PointerTrigger::OnPointerUp(PointerData& pointerData) { Run(PointerTriggerKind::PointerUp, pointerData); }
void PointerTrigger::OnPointerClick(PointerData& pointerData) { Run(PointerTriggerKind::PointerClick, pointerData); }
void PointerTrigger::OnBeginDrag(PointerData& pointerData) { Run(PointerTriggerKind::BeginDrag, pointerData); }
void PointerTrigger::OnDrag(PointerData& pointerData) { Run(PointerTriggerKind::Drag, pointerData); }
void PointerTrigger::OnEndDrag(PointerData& pointerData) { Run(PointerTriggerKind::EndDrag, pointerData); }

}  // namespace Tamsel::UI
