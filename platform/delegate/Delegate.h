// Callbacks that know what they call: a target object (or none) and a method identity, so
// that two callbacks bound to the same object and method compare equal, as lists of
// listeners need for removal and for refusing duplicates. A delegate with a target also
// knows the target's class name and hash code.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <type_traits>
#include <utility>

#include "platform/delegate/HashCode.h"
#include "platform/engine/TypeName.h"

namespace Tamsel::Common {

// Which method a callback calls: the class it belongs to and the method's bytes, plus a
// readable name for log lines.
class MethodIdentity {
public:
    MethodIdentity() = default;

    template <class T, class M>
    static MethodIdentity Member(M T::*method, std::string name) {
        static_assert(sizeof(method) <= kMaxBytes);
        MethodIdentity id(&typeid(T), std::move(name));
        std::memcpy(id.bytes_.data(), &method, sizeof(method));
        id.size_ = sizeof(method);
        return id;
    }
    template <class R, class... A>
    static MethodIdentity Function(R (*fn)(A...), std::string name) {
        MethodIdentity id(&typeid(fn), std::move(name));
        std::memcpy(id.bytes_.data(), &fn, sizeof(fn));
        id.size_ = sizeof(fn);
        return id;
    }
    // A callable object: its type names the method (two copies of one lambda are equal).
    template <class F>
    static MethodIdentity Callable(std::string name) {
        return MethodIdentity(&typeid(F), std::move(name));
    }

    const std::string& name() const { return name_; }
    bool operator==(const MethodIdentity& other) const {
        if (type_ == nullptr || other.type_ == nullptr) return type_ == other.type_;
        return *type_ == *other.type_ && size_ == other.size_ &&
               std::memcmp(bytes_.data(), other.bytes_.data(), size_) == 0;
    }

private:
    static constexpr size_t kMaxBytes = 16;
    MethodIdentity(const std::type_info* type, std::string name) : type_(type), name_(std::move(name)) {}
    const std::type_info* type_ = nullptr;
    std::array<unsigned char, kMaxBytes> bytes_{};
    size_t size_ = 0;
    std::string name_;
};

// What a delegate knows of its target's class: its full name (for log lines) and the hash
// code the object reports for itself (for per-object bookkeeping).
struct TargetClass {
    std::string (*name)(const void* target) = nullptr;
    int (*hashCode)(const void* target) = nullptr;

    template <class T>
    static TargetClass Of() {
        return {[](const void* p) {
                    const auto* object = static_cast<const T*>(p);
                    if constexpr (std::is_polymorphic_v<T>) {
                        return Tamsel::Engine::QualifiedTypeName(typeid(*object));
                    } else {
                        return Tamsel::Engine::QualifiedTypeName(typeid(T));
                    }
                },
                [](const void* p) { return GetHashCode(*static_cast<const T*>(p)); }};
    }
    // A target known only by its address.
    static TargetClass Unknown() {
        return {[](const void*) { return std::string(); }, [](const void* p) { return IdentityHashCode(p); }};
    }
};

// Copies share one immutable state, so copying a delegate (into a snapshot of a listener list,
// out of a timer before its call) costs no allocation.
template <class... Args>
class Delegate {
    template <class F>
    static constexpr bool IsCallable = std::is_invocable_v<F&, Args...> && !std::is_pointer_v<std::decay_t<F>> &&
                                       !std::is_same_v<std::decay_t<F>, Delegate>;

public:
    Delegate() = default;

    // Bound to an object's method: equal to every other delegate of the same object and method.
    template <class T, class C, class = std::enable_if_t<std::is_base_of_v<C, T>>>
    Delegate(T* target, void (C::*method)(Args...), std::string name = "method")
        : target_(ObjectIdentity(target)),
          state_(std::make_shared<const State>(
              State{MethodIdentity::Member(method, std::move(name)), TargetClass::Of<T>(), target,
                    [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); }})) {}

    // A free function, without a target.
    Delegate(void (*fn)(Args...), std::string name = "function")
        : state_(std::make_shared<const State>(
              State{MethodIdentity::Function(fn, std::move(name)), TargetClass::Unknown(), nullptr, fn})) {}

    // Any callable, with a target object (or none); the callable's type names the method.
    template <class F, class T = const void, class = std::enable_if_t<IsCallable<F>>>
    Delegate(F fn, T* target = nullptr, std::string name = "lambda")
        : target_(ObjectIdentity(target)),
          state_(std::make_shared<const State>(State{MethodIdentity::Callable<F>(std::move(name)), ClassOf<T>(),
                                                     target, std::move(fn)})) {}
    template <class F, class = std::enable_if_t<IsCallable<F>>>
    Delegate(F fn, std::nullptr_t, std::string name = "lambda")
        : Delegate(std::move(fn), static_cast<const void*>(nullptr), std::move(name)) {}

    void operator()(Args... args) const { state_->fn(std::forward<Args>(args)...); }
    explicit operator bool() const { return state_ && static_cast<bool>(state_->fn); }

    // The target object as a whole, through whichever of its classes it was given; none for a
    // free function.
    const void* target() const { return target_; }
    const MethodIdentity& method() const { return state_ ? state_->method : kNoMethod; }
    bool operator==(const Delegate& other) const { return target_ == other.target_ && method() == other.method(); }

    // The full class name of the target ("" without a target or when only its address is known).
    std::string targetClassName() const {
        return target_ && state_ ? state_->targetClass.name(state_->typedTarget) : std::string();
    }
    // The hash code the target reports for itself; 0 without a target.
    int targetHashCode() const { return target_ && state_ ? state_->targetClass.hashCode(state_->typedTarget) : 0; }

private:
    template <class T>
    static TargetClass ClassOf() {
        if constexpr (std::is_void_v<T>) {
            return TargetClass::Unknown();
        } else {
            return TargetClass::Of<T>();
        }
    }

    struct State {
        MethodIdentity method;
        TargetClass targetClass;
        const void* typedTarget;  // the target as the class targetClass describes
        std::function<void(Args...)> fn;
    };
    static inline const MethodIdentity kNoMethod{};

    const void* target_ = nullptr;
    std::shared_ptr<const State> state_;
};

// A callback without arguments.
using Action = Delegate<>;

}  // namespace Tamsel::Common
