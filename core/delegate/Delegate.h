// Callbacks that know what they call: a target object (or none) and a method identity, so
// that two callbacks bound to the same object and method compare equal, as lists of
// listeners need for removal and for refusing duplicates.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>
#include <utility>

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

template <class... Args>
class Delegate {
public:
    Delegate() = default;

    // Bound to an object's method: equal to every other delegate of the same object and method.
    template <class T>
    Delegate(T* target, void (T::*method)(Args...), std::string name = "method")
        : target_(target), method_(MethodIdentity::Member(method, std::move(name))),
          fn_([target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); }) {}

    // A free function, without a target.
    Delegate(void (*fn)(Args...), std::string name = "function")
        : method_(MethodIdentity::Function(fn, std::move(name))), fn_(fn) {}

    // Any callable, with an explicit target (or none); its type names the method.
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...> &&
                                                !std::is_convertible_v<F, void (*)(Args...)>>>
    Delegate(F fn, const void* target = nullptr, std::string name = "lambda")
        : target_(target), method_(MethodIdentity::Callable<F>(std::move(name))), fn_(std::move(fn)) {}

    void operator()(Args... args) const { fn_(std::forward<Args>(args)...); }
    explicit operator bool() const { return static_cast<bool>(fn_); }

    const void* target() const { return target_; }
    const MethodIdentity& method() const { return method_; }
    bool operator==(const Delegate& other) const { return target_ == other.target_ && method_ == other.method_; }

private:
    const void* target_ = nullptr;
    MethodIdentity method_;
    std::function<void(Args...)> fn_;
};

// A callback without arguments.
using Action = Delegate<>;

}  // namespace Tamsel::Common
