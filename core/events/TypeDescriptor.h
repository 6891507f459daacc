// Runtime descriptions of the argument types that travel through the event centre: a name for
// log lines, whether the type is a class type (carried by shared pointer) and its bases, so
// that listener types can be compared exactly and arguments tested for assignability.
//
// Class-type values are std::shared_ptr<T> (or std::string, or ObjectRef, the general object
// type). A class declares its bases, for listeners of a base type, either in the class
//     struct HttpReply : HttpTars { using EventBases = std::tuple<HttpTars>; };
// or from outside through EventBasesOf<T>::type. Every class type is an object.
// Enumerations, numbers and other values are matched exactly: an enumeration is not an int.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/engine/TypeName.h"

namespace Tamsel::Common {

class ObjectRef;

class TypeDescriptor {
public:
    // A shared pointer to the object viewed as a direct base: the same object, adjusted.
    using Upcast = std::shared_ptr<void> (*)(const std::shared_ptr<void>& derived);
    // The object a class-type value refers to, as a pointer to the value's own class.
    using Sharer = std::shared_ptr<void> (*)(const void* value);
    struct Base {
        const TypeDescriptor* type;
        Upcast upcast;
    };

    TypeDescriptor(std::string name, bool isClass, Sharer share, std::vector<Base> bases)
        : name_(std::move(name)), isClass_(isClass), share_(share), bases_(std::move(bases)) {}
    TypeDescriptor(const TypeDescriptor&) = delete;
    TypeDescriptor& operator=(const TypeDescriptor&) = delete;

    const std::string& name() const { return name_; }
    bool isClass() const { return isClass_; }
    bool IsExactly(const TypeDescriptor& other) const { return this == &other; }
    // This type, one of its bases (at any depth) or, for a class type, the general object type.
    bool IsA(const TypeDescriptor& other) const;
    // Whether a parameter of `parameter` type can take an argument of this type.
    bool IsAssignableTo(const TypeDescriptor& parameter) const {
        return IsExactly(parameter) || (isClass_ && parameter.isClass_ && IsA(parameter));
    }

    // The object that a value of this class type refers to, as a pointer to this class.
    std::shared_ptr<void> Share(const void* value) const { return share_ ? share_(value) : nullptr; }
    // `object` (a pointer to this class) viewed as `target`; empty when it is not one.
    std::shared_ptr<void> UpcastTo(const std::shared_ptr<void>& object, const TypeDescriptor& target) const;

private:
    std::string name_;
    bool isClass_;
    Sharer share_;
    std::vector<Base> bases_;
};

template <class T>
struct EventBasesOf {
    using type = std::tuple<>;
};
template <class T>
    requires requires { typename T::EventBases; }
struct EventBasesOf<T> {
    using type = typename T::EventBases;
};

template <class T>
const TypeDescriptor& TypeOf();

namespace Detail {

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
    using element = T;
};

template <class T>
std::string ValueTypeName() {
    if constexpr (std::is_same_v<T, bool>) return "Boolean";
    else if constexpr (std::is_same_v<T, std::int8_t>) return "SByte";
    else if constexpr (std::is_same_v<T, std::uint8_t>) return "Byte";
    else if constexpr (std::is_same_v<T, std::int16_t>) return "Int16";
    else if constexpr (std::is_same_v<T, std::uint16_t>) return "UInt16";
    else if constexpr (std::is_same_v<T, std::int32_t>) return "Int32";
    else if constexpr (std::is_same_v<T, std::uint32_t>) return "UInt32";
    else if constexpr (std::is_same_v<T, std::int64_t>) return "Int64";
    else if constexpr (std::is_same_v<T, std::uint64_t>) return "UInt64";
    else if constexpr (std::is_same_v<T, float>) return "Single";
    else if constexpr (std::is_same_v<T, double>) return "Double";
    else return Tamsel::Engine::SimpleTypeName<T>();
}

template <class Derived, class Base>
std::shared_ptr<void> UpcastOne(const std::shared_ptr<void>& derived) {
    return std::static_pointer_cast<Base>(std::static_pointer_cast<Derived>(derived));
}

template <class T, class... Bases>
std::vector<TypeDescriptor::Base> BaseList(std::tuple<Bases...>*) {
    static_assert((std::is_base_of_v<Bases, T> && ...), "an event base must be a base class");
    return {TypeDescriptor::Base{&TypeOf<std::shared_ptr<Bases>>(), &UpcastOne<T, Bases>}...};
}

template <class T>
const TypeDescriptor& MakeDescriptor() {
    if constexpr (std::is_same_v<T, ObjectRef>) {
        static const TypeDescriptor descriptor("Object", true, nullptr, {});
        return descriptor;
    } else if constexpr (IsSharedPtr<T>::value) {
        using E = std::remove_const_t<typename IsSharedPtr<T>::element>;
        static const TypeDescriptor descriptor(
            Tamsel::Engine::SimpleTypeName<E>(), true,
            [](const void* value) -> std::shared_ptr<void> {
                return std::const_pointer_cast<E>(*static_cast<const T*>(value));
            },
            BaseList<E>(static_cast<typename EventBasesOf<E>::type*>(nullptr)));
        return descriptor;
    } else if constexpr (std::is_same_v<T, std::string>) {
        // A text is an object too; a listener of objects gets its own copy of it.
        static const TypeDescriptor descriptor(
            "String", true,
            [](const void* value) -> std::shared_ptr<void> {
                return std::make_shared<std::string>(*static_cast<const std::string*>(value));
            },
            {});
        return descriptor;
    } else {
        static_assert(!std::is_pointer_v<T> && !std::is_array_v<T>,
                      "pass class types as std::shared_ptr and texts as std::string");
        static const TypeDescriptor descriptor(ValueTypeName<T>(), false, nullptr, {});
        return descriptor;
    }
}

}  // namespace Detail

template <class T>
const TypeDescriptor& TypeOf() {
    return Detail::MakeDescriptor<std::remove_cvref_t<T>>();
}

}  // namespace Tamsel::Common
