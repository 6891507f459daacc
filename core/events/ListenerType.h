// The type of a listener: its exact parameter type list, with a name for log lines
// ("Action", "Action<Int32>", "Action<Boolean,Int64>"). One object per parameter list, so
// two listener types are the same type exactly when they are the same object.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "core/events/TypeDescriptor.h"

namespace Tamsel::Common {

class ListenerType {
public:
    explicit ListenerType(std::vector<const TypeDescriptor*> parameters);
    ListenerType(const ListenerType&) = delete;
    ListenerType& operator=(const ListenerType&) = delete;

    const std::string& name() const { return name_; }
    const std::vector<const TypeDescriptor*>& parameters() const { return parameters_; }
    bool IsExactly(const ListenerType& other) const { return this == &other; }
    // Whether a listener of this type can be called with arguments of the types that make up
    // `call`: as many parameters, each the argument's type or, for class types, a base of it.
    bool Accepts(const ListenerType& call) const;

private:
    std::vector<const TypeDescriptor*> parameters_;
    std::string name_;
};

namespace Detail {
template <class... A>
const ListenerType& ListenerTypeFor() {
    static const ListenerType type({&TypeOf<A>()...});
    return type;
}
}  // namespace Detail

// Parameters are compared without const and references: (const std::string&) is (String).
template <class... A>
const ListenerType& ListenerTypeOf() {
    return Detail::ListenerTypeFor<std::remove_cvref_t<A>...>();
}

}  // namespace Tamsel::Common
