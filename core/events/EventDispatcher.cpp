/*
 * Registers, removes and calls event listeners through two maps that must agree: one lists
 * listeners by event id, the other records registrations by the target's hash code. OnEvent and
 * OffEvent change the first map and touch the second only when that change succeeded and the
 * listener has a target. OffAllEvents goes the other way, reading an object's records to find what
 * to remove. Nothing here takes a lock, so callers must not use one dispatcher from several
 * threads at once.
 */
#include "core/events/EventDispatcher.h"

#include <algorithm>
#include <string>

#include "platform/engine/Console.h"

namespace Tamsel::Common {

using Tamsel::Engine::Console;

namespace {
std::string Id(int eventId) { return std::to_string(eventId); }

// "global" stands for the class of a function bound to no object when its name says none.
std::string DeclaringClass(const std::string& methodName) {
    // The last "::" splits the name, so "Game::Room::OnSeat" gives "Game::Room" and plain "OnSeat"
    // gives "global".
    const auto colon = methodName.rfind("::");
    return colon == std::string::npos ? std::string("global") : methodName.substr(0, colon);
}
}  // namespace

// The first listener of an id fixes its type; until then any non-null listener matches.
// Registration and removal both pass through here, so a mismatch in either is logged and changes
// nothing.
bool EventDispatcher::IsDelegateTypeMatch(int eventId, const EventListener& listener) {
    if (!listener) return false;
    auto it = dispatcher.find(eventId);
    if (it == dispatcher.end() || it->second.empty()) return true;
    if (it->second.type->IsExactly(listener.type())) return true;
    Console::LogError("EventDispatcher: 委托类型不匹配:事件" + Id(eventId) + "所对应的委托是" + it->second.type->name() +
                      "，目标的委托类型为" + listener.type().name() + ":" + listener.methodName());
    return false;
}

void EventDispatcher::OnEvent(int eventId, const EventListener& listener) {
    if (!listener) return;
    if (listener.arity() > kMaxParameters) {
        // Such a listener could never be called by a broadcast; refuse it instead of keeping it.
        Console::LogError("EventDispatcher: 委托参数过多:事件" + Id(eventId) + "的委托类型为" + listener.type().name() +
                          "，最多" + std::to_string(kMaxParameters) + "个参数:" + listener.methodName());
        return;
    }
    if (!IsDelegateTypeMatch(eventId, listener)) return;
    // Listeners without a target get no record, so OffAllEvents can't reach them; they leave only
    // through OffEvent.
    if (_OnEvent(eventId, listener) && listener.hasTarget()) _AddAction2HashCode(eventId, listener);
}

bool EventDispatcher::_OnEvent(int eventId, const EventListener& listener) {
    auto& entry = dispatcher[eventId];
    auto next = entry.empty() ? std::make_shared<std::vector<EventListener>>()
                              : std::make_shared<std::vector<EventListener>>(*entry.listeners);
    const auto old = std::find(next->begin(), next->end(), listener);
    const bool already = old != next->end();
    // Registering a listener again moves it to the end instead of adding a second call: with [A,
    // B], adding A gives [B, A].
    if (already) next->erase(old);
    next->push_back(listener);
    entry.type = &listener.type();
    entry.listeners = std::move(next);

    if (already) {
        Console::LogError("EventDispatcher:重复注册函数 ------------ " + Id(eventId) + "->" +
                          listener.methodName());
        // False stops OnEvent from adding a second record. The one from the first registration
        // still stands, and a double would outlive a later OffEvent, which erases just one.
        return false;
    }
    if (listener.hasTarget()) {
        Console::Log("EventDispatcher:注册成功 ------------ " + Id(eventId) + "->" + listener.methodName() +
                     ":" + listener.targetClassName() + ":" + std::to_string(listener.targetHashCode()));
    } else {
        const auto owner = DeclaringClass(listener.methodName());
        Console::Log("EventDispatcher:静态函数注册成功 ------------ " + Id(eventId) + "->" +
                     listener.methodName() + ":" + owner + ":" + owner);
    }
    return true;
}

void EventDispatcher::OffEvent(int eventId, const EventListener& listener) {
    if (_OffEvent(eventId, listener) && listener.hasTarget()) _RemoveAction2HashCode(eventId, listener);
}

bool EventDispatcher::_OffEvent(int eventId, const EventListener& listener) {
    if (!listener) return false;
    auto it = dispatcher.find(eventId);
    if (it == dispatcher.end()) return false;
    if (it->second.empty()) {
        dispatcher.erase(it);
        return false;
    }
    // Equality compares only target and method, so the type is checked separately before the
    // search.
    if (!IsDelegateTypeMatch(eventId, listener)) return false;

    auto& entry = it->second;
    const auto& current = *entry.listeners;
    const auto found = std::find(current.begin(), current.end(), listener);
    const bool changed = found != current.end();
    if (changed) {
        auto next = std::make_shared<std::vector<EventListener>>(current);
        // The position is carried over as an offset because `found` belongs to the old vector, not
        // the copy.
        next->erase(next->begin() + (found - current.begin()));
        // This may free the old vector, so `current` and `found` must not be used after it.
        entry.listeners = std::move(next);
        Console::Log("EventDispatcher:移除成功 ------------ " + Id(eventId) + "->" + listener.methodName());
    } else {
        Console::Log("EventDispatcher:移除失败，未注册此监听函数！------------ " + Id(eventId) + "->" +
                     listener.methodName());
    }
    // Dropping the entry also forgets its type: once the last int listener of event 7 is gone, a
    // string listener may register under 7.
    if (entry.empty()) {
        dispatcher.erase(it);
        Console::Log("事件" + Id(eventId) + "完全移除！");
    }
    return changed;
}

void EventDispatcher::_AddAction2HashCode(int eventId, const EventListener& listener) {
    actions2HashCode[listener.targetHashCode()].push_back(ActionRecord{eventId, listener});
}

void EventDispatcher::_RemoveAction2HashCode(int eventId, const EventListener& listener) {
    auto it = actions2HashCode.find(listener.targetHashCode());
    if (it == actions2HashCode.end()) return;
    auto& records = it->second;
    // Both id and listener must match, since one method can serve several events: removing it from
    // event 5 must keep its record for event 7.
    auto record = std::find_if(records.begin(), records.end(), [&](const ActionRecord& r) {
        return r.bindEventId == eventId && r.action == listener;
    });
    if (record == records.end()) return;
    records.erase(record);
    if (records.empty()) actions2HashCode.erase(it);
}

void EventDispatcher::OffAllEvents(int objectHashCode) {
    auto it = actions2HashCode.find(objectHashCode);
    if (it == actions2HashCode.end()) return;
    // The records are taken out and their entry erased before the loop. It then calls _OffEvent
    // rather than OffEvent, as no index entry is left to update.
    const auto records = std::move(it->second);
    actions2HashCode.erase(it);
    for (const auto& record : records) _OffEvent(record.bindEventId, record.action);
}

void EventDispatcher::DispatchArgs(int eventId, const ListenerType& call, const ArgView* args) {
    auto it = dispatcher.find(eventId);
    if (it == dispatcher.end() || it->second.empty()) return;
    // All listeners of an id share one type, so a single check covers the list and a mismatch
    // calls none of them. Accepts is used here, whereas registration demands an exact match.
    if (!it->second.type->Accepts(call)) {
        Console::LogError("EventDispatcher: Dispatch:" + Id(eventId) + "事件失败------------ 委托类型不一致，注册类型为" + it->second.type->name() + "，调用类型为" + call.name());
        return;
    }
    // The snapshot stays alive and unchanged whatever the listeners add or remove.
    const auto snapshot = it->second.listeners;
    // A listener removed during this loop is still called if its turn had not come, and one added
    // waits for the next dispatch. `it` must not be used from here on, as a listener may erase the
    // entry.
    for (const auto& listener : *snapshot) listener.Invoke(args);
}

// The pointer leads into the map itself and is valid only until the id's entry is erased, which
// happens when its last listener goes.
const EventDispatcher::ListenerList* EventDispatcher::Find(int eventId) const {
    auto it = dispatcher.find(eventId);
    return it == dispatcher.end() ? nullptr : &it->second;
}

// Null means the object has no recorded registrations, because emptied record lists are erased.
// Adding or removing registrations can invalidate what the result points to.
const std::vector<EventDispatcher::ActionRecord>* EventDispatcher::RecordsOf(int objectHashCode) const {
    auto it = actions2HashCode.find(objectHashCode);
    return it == actions2HashCode.end() ? nullptr : &it->second;
}

}  // namespace Tamsel::Common
