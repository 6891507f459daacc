// Plain payloads for events whose listeners take one object. Made empty; whoever broadcasts
// one fills the fields. EventMsgObject<> is the base of the generic forms.
#pragma once

#include <tuple>

#include "core/events/ObjectRef.h"

namespace Tamsel::Common {

template <class... T>
class EventMsgObject;

template <>
class EventMsgObject<> {
public:
    virtual ~EventMsgObject() = default;
    int eventId = 0;
    ObjectRef sender;
};

template <class T>
class EventMsgObject<T> : public EventMsgObject<> {
public:
    using EventBases = std::tuple<EventMsgObject<>>;
    T t{};
};

template <class T, class T1>
class EventMsgObject<T, T1> : public EventMsgObject<> {
public:
    using EventBases = std::tuple<EventMsgObject<>>;
    T t{};
    T1 t1{};
};

template <class T, class T1, class T2>
class EventMsgObject<T, T1, T2> : public EventMsgObject<> {
public:
    using EventBases = std::tuple<EventMsgObject<>>;
    T t{};
    T1 t1{};
    T2 t2{};
};

template <class T, class T1, class T2, class T3>
class EventMsgObject<T, T1, T2, T3> : public EventMsgObject<> {
public:
    using EventBases = std::tuple<EventMsgObject<>>;
    T t{};
    T1 t1{};
    T2 t2{};
    T3 t3{};
};

}  // namespace Tamsel::Common
