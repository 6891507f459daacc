// The hash code an object reports for itself: its own GetHashCode() when its class has one,
// the instance id for engine objects, else an identity hash that no other live object shares.
#pragma once

#include <type_traits>

#include "platform/engine/Object.h"

namespace Tamsel::Common {

// A number unique to this address among the addresses asked about so far (always negative, so
// it never meets an engine instance id). An address reused by a new object gets the old number.
int IdentityHashCode(const void* object);

// The address that stands for the whole object, whichever of its classes `object` is viewed
// as: the same object reached through two different bases is one object. Only a class with
// virtual functions knows its whole object; any other is taken at its own address.
template <class T>
const void* ObjectIdentity(const T* object) {
    if constexpr (std::is_polymorphic_v<T>) {
        return dynamic_cast<const void*>(object);
    } else {
        return static_cast<const void*>(object);
    }
}

template <class T>
concept HasOwnHashCode = requires(const T& t) {
    { t.GetHashCode() } -> std::convertible_to<int>;
};

template <class T>
int GetHashCode(const T& object) {
    if constexpr (HasOwnHashCode<T>) {
        return static_cast<int>(object.GetHashCode());
    } else if constexpr (std::is_base_of_v<Tamsel::Engine::Object, T>) {
        return object.GetInstanceID();
    } else {
        return IdentityHashCode(ObjectIdentity(&object));
    }
}

}  // namespace Tamsel::Common
