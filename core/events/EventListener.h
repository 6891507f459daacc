// A listener of any type (the untyped form): a delegate of zero or more parameters, with its
// identity (target object or none, method), its listener type and a way to call it with
// arguments whose types are known only at run time.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/delegate/Delegate.h"
#include "core/events/ListenerType.h"
#include "core/events/ObjectRef.h"

namespace Tamsel::Common {

// One argument of a broadcast: the value and the type it was broadcast as.
struct ArgView {
    const void* value;
    const TypeDescriptor* type;
};

namespace Detail {

// A parameter's value taken from an argument: the argument itself when the types are the
// same, else the argument converted to the base class (or object) the parameter asks for.
template <class P>
class ArgHolder {
    using D = std::remove_cvref_t<P>;

public:
    explicit ArgHolder(const ArgView& arg) {
        if constexpr (IsSharedPtr<D>::value || std::is_same_v<D, ObjectRef>) {
            if (!arg.type->IsExactly(TypeOf<D>())) {
                owned_.emplace(Convert(arg));
                return;
            }
        }
        value_ = static_cast<const D*>(arg.value);
    }
    const D& get() const { return owned_ ? *owned_ : *value_; }

private:
    static D Convert(const ArgView& arg) {
        if constexpr (std::is_same_v<D, ObjectRef>) {
            return ObjectRef(arg.type->Share(arg.value), *arg.type);
        } else {
            using E = typename IsSharedPtr<D>::element;
            return std::static_pointer_cast<E>(arg.type->UpcastTo(arg.type->Share(arg.value), TypeOf<D>()));
        }
    }

    const D* value_ = nullptr;
    std::optional<D> owned_;
};

}  // namespace Detail

class EventListener {
public:
    EventListener() = default;
    // Any delegate; an empty one makes a null listener.
    template <class... A>
    EventListener(Delegate<A...> delegate) {  // NOLINT: every delegate is a listener
        static_assert(((!std::is_lvalue_reference_v<A> || std::is_const_v<std::remove_reference_t<A>>) && ...),
                      "listener parameters are values or const references");
        if (!delegate) return;
        impl_ = std::make_shared<const Typed<A...>>(std::move(delegate));
    }

    explicit operator bool() const { return impl_ != nullptr; }
    // The listener's type; a null listener has the type without parameters.
    const ListenerType& type() const { return impl_ ? impl_->type : ListenerTypeOf<>(); }
    size_t arity() const { return type().parameters().size(); }

    const void* target() const { return impl_ ? impl_->target() : nullptr; }
    bool hasTarget() const { return target() != nullptr; }
    const std::string& methodName() const { return method().name(); }
    std::string targetClassName() const { return impl_ ? impl_->targetClassName() : std::string(); }
    int targetHashCode() const { return impl_ ? impl_->targetHashCode() : 0; }

    // Same target and same method.
    bool operator==(const EventListener& other) const {
        return target() == other.target() && method() == other.method();
    }

    // Calls the listener; each argument's type must be assignable to its parameter's type.
    void Invoke(const ArgView* args) const { impl_->Invoke(args); }

private:
    struct Impl {
        explicit Impl(const ListenerType& t) : type(t) {}
        virtual ~Impl() = default;
        virtual const void* target() const = 0;
        virtual const MethodIdentity& method() const = 0;
        virtual std::string targetClassName() const = 0;
        virtual int targetHashCode() const = 0;
        virtual void Invoke(const ArgView* args) const = 0;
        const ListenerType& type;
    };

    template <class... A>
    struct Typed final : Impl {
        explicit Typed(Delegate<A...> d) : Impl(ListenerTypeOf<A...>()), delegate(std::move(d)) {}
        const void* target() const override { return delegate.target(); }
        const MethodIdentity& method() const override { return delegate.method(); }
        std::string targetClassName() const override { return delegate.targetClassName(); }
        int targetHashCode() const override { return delegate.targetHashCode(); }
        void Invoke(const ArgView* args) const override { Call(args, std::index_sequence_for<A...>{}); }

        template <size_t... I>
        void Call([[maybe_unused]] const ArgView* args, std::index_sequence<I...>) const {
            const std::tuple<Detail::ArgHolder<A>...> values{Detail::ArgHolder<A>(args[I])...};
            delegate(std::get<I>(values).get()...);
        }

        Delegate<A...> delegate;
    };

    const MethodIdentity& method() const {
        static const MethodIdentity none;
        return impl_ ? impl_->method() : none;
    }

    std::shared_ptr<const Impl> impl_;
};

}  // namespace Tamsel::Common
