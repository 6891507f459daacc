// A component that takes every pointer notification and runs the reactions the content set
// for it, by notification kind. Subclasses override the handlers and call these.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/PointerReceivers.h"
#include "platform/ui/UIEvent.h"

namespace Tamsel::UI {

// Values count from 0 by position, with Drag (5) ahead of BeginDrag (6) although a drag begins
// first. Inserting a kind in the middle shifts the numbers after it, which matters to anything
// that stores them as integers.
enum class PointerTriggerKind {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    Drag,
    BeginDrag,
    EndDrag
};

// Each receiver interface has one handler here, and each handler runs the entries of its own kind.
// An override that does not call the base handler therefore silences the entries of that kind.
class PointerTrigger : public Tamsel::Engine::Component,
                       public PointerEnterReceiver,
                       public PointerExitReceiver,
                       public PointerDownReceiver,
                       public PointerUpReceiver,
                       public PointerClickReceiver,
                       public BeginDragReceiver,
                       public DragReceiver,
                       public EndDragReceiver {
public:
    using Reaction = UIEvent<PointerData&>;
    struct Entry {
        PointerTriggerKind kind = PointerTriggerKind::PointerClick;
        Reaction reaction;
    };

    // Several entries may share a kind, and all of them run. The list is read afresh at each
    // notification, so changes need no registration.
    std::vector<Entry> entries;

    void OnPointerEnter(PointerData& pointerData) override;
    void OnPointerExit(PointerData& pointerData) override;
    void OnPointerDown(PointerData& pointerData) override;
    void OnPointerUp(PointerData& pointerData) override;
    void OnPointerClick(PointerData& pointerData) override;
    void OnBeginDrag(PointerData& pointerData) override;
    void OnDrag(PointerData& pointerData) override;
    void OnEndDrag(PointerData& pointerData) override;

private:
    void Run(PointerTriggerKind id, PointerData& pointerData);
};

}  // namespace Tamsel::UI
