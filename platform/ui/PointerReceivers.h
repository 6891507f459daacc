// The pointer notifications a component can take. The pointer router calls a handler on every
// active and enabled component of the receiving object that implements it.
#pragma once

#include "platform/ui/PointerData.h"

namespace Tamsel::UI {

class PointerEnterReceiver {
public:
    virtual ~PointerEnterReceiver() = default;
    virtual void OnPointerEnter(PointerData& pointerData) = 0;
};

class PointerExitReceiver {
public:
    virtual ~PointerExitReceiver() = default;
    virtual void OnPointerExit(PointerData& pointerData) = 0;
};

class PointerDownReceiver {
public:
    virtual ~PointerDownReceiver() = default;
    virtual void OnPointerDown(PointerData& pointerData) = 0;
};

class PointerUpReceiver {
public:
    virtual ~PointerUpReceiver() = default;
    virtual void OnPointerUp(PointerData& pointerData) = 0;
};

class PointerClickReceiver {
public:
    virtual ~PointerClickReceiver() = default;
    virtual void OnPointerClick(PointerData& pointerData) = 0;
};

class BeginDragReceiver {
public:
    virtual ~BeginDragReceiver() = default;
    virtual void OnBeginDrag(PointerData& pointerData) = 0;
};

class DragReceiver {
public:
    virtual ~DragReceiver() = default;
    virtual void OnDrag(PointerData& pointerData) = 0;
};

class EndDragReceiver {
public:
    virtual ~EndDragReceiver() = default;
    virtual void OnEndDrag(PointerData& pointerData) = 0;
};

}  // namespace Tamsel::UI
