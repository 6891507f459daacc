// The program-wide publish/subscribe bus keyed by integer event ids. Every broadcast goes to
// the pre dispatcher first and then, as a separate step, to the normal one; listeners are
// called at once, in registration order, on the caller's thread. A listener that throws ends
// the broadcast and its exception reaches the caller.
//
//   EventCenter::AddListener(id, Delegate<int>(this, &Room::OnSeat, "OnSeat"));
//   EventCenter::Broadcast(id, 3);
//   EventCenter::RemoveAllListeners(GetHashCode(*this));
#pragma once

#include "core/events/EventDispatcher.h"

namespace Tamsel::Common {

class EventCenter {
public:
    using EventDispatcher = Tamsel::Common::EventDispatcher;

    static EventDispatcher& PreOnDispatcher() { return Dispatchers().pre; }
    static EventDispatcher& OnDispatcher() { return Dispatchers().normal; }

    // Typed listeners of zero to three parameters.
    template <class... A>
    static void AddPreListener(int eventId, const Delegate<A...>& listener) {
        PreOnDispatcher().OnEvent(eventId, Typed(listener));
    }
    template <class... A>
    static void RemovePreListener(int eventId, const Delegate<A...>& listener) {
        PreOnDispatcher().OffEvent(eventId, Typed(listener));
    }
    template <class... A>
    static void AddListener(int eventId, const Delegate<A...>& listener) {
        OnDispatcher().OnEvent(eventId, Typed(listener));
    }
    template <class... A>
    static void RemoveListener(int eventId, const Delegate<A...>& listener) {
        OnDispatcher().OffEvent(eventId, Typed(listener));
    }

    // Listeners of any type.
    static void AddPreListener(int eventId, const EventListener& listener) { PreOnDispatcher().OnEvent(eventId, listener); }
    static void RemovePreListener(int eventId, const EventListener& listener) {
        PreOnDispatcher().OffEvent(eventId, listener);
    }
    static void AddListener(int eventId, const EventListener& listener) { OnDispatcher().OnEvent(eventId, listener); }
    static void RemoveListener(int eventId, const EventListener& listener) { OnDispatcher().OffEvent(eventId, listener); }

    // Every listener whose target reports this hash code, from both dispatchers.
    static void RemoveAllListeners(int objectHashCode) {
        PreOnDispatcher().OffAllEvents(objectHashCode);
        OnDispatcher().OffAllEvents(objectHashCode);
    }

    template <class... A>
    static void Broadcast(int eventId, const A&... msg) {
        PreOnDispatcher().Dispatch(eventId, msg...);
        OnDispatcher().Dispatch(eventId, msg...);
    }

    // Both dispatchers empty again (tests only).
    static void ResetForTesting() { Dispatchers() = {}; }

private:
    template <class... A>
    static EventListener Typed(const Delegate<A...>& listener) {
        static_assert(sizeof...(A) <= EventDispatcher::kMaxParameters, "listeners take at most three arguments");
        return EventListener(listener);
    }

    struct Pair {
        EventDispatcher pre;
        EventDispatcher normal;
    };
    static Pair& Dispatchers() {
        static Pair pair;
        return pair;
    }
};

}  // namespace Tamsel::Common
