// One dispatcher of the event centre: listener lists by event id, and a bookkeeping index of
// which listeners each object registered, keyed by the object's hash code.
#pragma once

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/events/EventListener.h"

namespace Tamsel::Common {

class EventDispatcher {
public:
    struct ActionRecord {
        int bindEventId;
        EventListener action;
    };

    // The listeners of one id, all of one listener type. The vector is replaced as a whole on
    // every change, so a running dispatch keeps calling the snapshot it began with.
    struct ListenerList {
        const ListenerType* type = nullptr;
        std::shared_ptr<const std::vector<EventListener>> listeners;
        bool empty() const { return !listeners || listeners->empty(); }
    };

    // Listeners of more parameters than this are refused.
    static constexpr size_t kMaxParameters = 3;

    void OnEvent(int eventId, const EventListener& listener);
    void OffEvent(int eventId, const EventListener& listener);
    void OffAllEvents(int objectHashCode);

    // Calls the id's listeners in order when their type accepts the arguments' types.
    template <class... A>
    void Dispatch(int eventId, const A&... msg) {
        static_assert(sizeof...(A) <= kMaxParameters, "a broadcast carries at most three arguments");
        const std::array<ArgView, sizeof...(A)> args{ArgView{&msg, &TypeOf<A>()}...};
        DispatchArgs(eventId, ListenerTypeOf<A...>(), args.data());
    }

    bool IsDelegateTypeMatch(int eventId, const EventListener& listener);

    // Read-only views of the two maps.
    const ListenerList* Find(int eventId) const;
    const std::vector<ActionRecord>* RecordsOf(int objectHashCode) const;

private:
    bool _OnEvent(int eventId, const EventListener& listener);
    bool _OffEvent(int eventId, const EventListener& listener);
    void _AddAction2HashCode(int eventId, const EventListener& listener);
    void _RemoveAction2HashCode(int eventId, const EventListener& listener);
    void DispatchArgs(int eventId, const ListenerType& call, const ArgView* args);

    std::unordered_map<int, ListenerList> dispatcher;
    std::unordered_map<int, std::vector<ActionRecord>> actions2HashCode;
};

}  // namespace Tamsel::Common
