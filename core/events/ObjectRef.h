// The general object type of the event centre: a shared reference to any class-type value
// together with the type it was broadcast as. A listener of objects receives every class-type
// payload this way and asks for the type it expects with As<T>().
#pragma once

#include <memory>
#include <string>

#include "core/events/TypeDescriptor.h"

namespace Tamsel::Common {

class ObjectRef {
public:
    ObjectRef() = default;
    template <class T>
    ObjectRef(std::shared_ptr<T> object)  // NOLINT: any class-type value is an object
        : object_(std::const_pointer_cast<std::remove_const_t<T>>(std::move(object))),
          type_(&TypeOf<std::shared_ptr<T>>()) {}
    ObjectRef(std::string text) : object_(std::make_shared<std::string>(std::move(text))), type_(&TypeOf<std::string>()) {}
    // An object already shared as a pointer to the class that `type` describes.
    ObjectRef(std::shared_ptr<void> object, const TypeDescriptor& type) : object_(std::move(object)), type_(&type) {}

    explicit operator bool() const { return object_ != nullptr; }
    // The type the object was broadcast as; null for an empty reference.
    const TypeDescriptor* type() const { return object_ ? type_ : nullptr; }

    // The object as a T when it is one (its broadcast type is T or derives from it), else empty.
    template <class T>
    std::shared_ptr<T> As() const {
        if (!object_) return nullptr;
        if constexpr (std::is_same_v<T, std::string>) {
            return type_->IsExactly(TypeOf<std::string>()) ? std::static_pointer_cast<std::string>(object_) : nullptr;
        } else {
            return std::static_pointer_cast<T>(type_->UpcastTo(object_, TypeOf<std::shared_ptr<T>>()));
        }
    }

    bool operator==(const ObjectRef& other) const { return object_ == other.object_; }

private:
    std::shared_ptr<void> object_;
    const TypeDescriptor* type_ = nullptr;
};

}  // namespace Tamsel::Common
