// Delivery of one pointer notification to an object, and lookup of the object in a hierarchy
// that takes it. Each notification kind is a small traits type naming its handler.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/PointerReceivers.h"

namespace Tamsel::UI::PointerDispatch {

#define TAMSEL_UI_POINTER_EVENT(Kind, Handler, Method)                                  \
    struct Kind {                                                                       \
        using ReceiverType = Handler;                                                   \
        static constexpr const char* kMethod = #Method;                                 \
        static void Call(Handler& handler, PointerData& data) { handler.Method(data); } \
    };

TAMSEL_UI_POINTER_EVENT(PointerEnter, PointerEnterReceiver, OnPointerEnter)
TAMSEL_UI_POINTER_EVENT(PointerExit, PointerExitReceiver, OnPointerExit)
TAMSEL_UI_POINTER_EVENT(PointerDown, PointerDownReceiver, OnPointerDown)
TAMSEL_UI_POINTER_EVENT(PointerUp, PointerUpReceiver, OnPointerUp)
TAMSEL_UI_POINTER_EVENT(PointerClick, PointerClickReceiver, OnPointerClick)
TAMSEL_UI_POINTER_EVENT(BeginDrag, BeginDragReceiver, OnBeginDrag)
TAMSEL_UI_POINTER_EVENT(Drag, DragReceiver, OnDrag)
TAMSEL_UI_POINTER_EVENT(EndDrag, EndDragReceiver, OnEndDrag)

#undef TAMSEL_UI_POINTER_EVENT

// True when one of the object's active and enabled components implements the handler.
template <class Event>
bool CanReceive(const Tamsel::Engine::GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    for (const auto& c : object.components()) {
        if (c->isActiveAndEnabled() && dynamic_cast<typename Event::ReceiverType*>(c.get())) return true;
    }
    return false;
}

// Calls the handler on every active and enabled component of the object that implements it,
// each inside the engine's exception boundary. Returns whether any was called.
template <class Event>
bool Deliver(const std::shared_ptr<Tamsel::Engine::GameObject>& object, PointerData& data) {
    if (!object || !object->activeInHierarchy()) return false;
    bool handled = false;
    for (const auto& c : object->components()) {
        if (!c->isActiveAndEnabled()) continue;
        auto* handler = dynamic_cast<typename Event::ReceiverType*>(c.get());
        if (!handler) continue;
        handled = true;
        const std::string where = Tamsel::Engine::DescribeStep(*c, Event::kMethod);
        Tamsel::Engine::Engine::Current().Guard(where, [&] { Event::Call(*handler, data); });
    }
    return handled;
}

// The object itself or its nearest ancestor that takes the notification, or none.
template <class Event>
std::shared_ptr<Tamsel::Engine::GameObject> FindReceiver(std::shared_ptr<Tamsel::Engine::GameObject> object) {
    for (; object; object = object->transform().parent()) {
        if (CanReceive<Event>(*object)) return object;
    }
    return nullptr;
}

// Delivers to the object that FindReceiver finds; returns it, or none.
template <class Event>
std::shared_ptr<Tamsel::Engine::GameObject> DeliverUpward(const std::shared_ptr<Tamsel::Engine::GameObject>& object,
                                                          PointerData& data) {
    auto target = FindReceiver<Event>(object);
    if (target) Deliver<Event>(target, data);
    return target;
}

}  // namespace Tamsel::UI::PointerDispatch
