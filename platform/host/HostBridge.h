// The bridge to the host's Java objects: objects made by Java class name, methods called by
// name with typed arguments, and proxies through which the host calls the module back on its
// own threads. Two back ends stand behind it: JNI over a real JVM (platform/host/jni) and the
// in-process host of C++ objects registered under Java names (InProcessHost.h).
//
//   auto channel = HostBridge::Current()->Create("com.tamsel.app.unity.UnityMessageChannel");
//   if (channel) channel->CallVoid("onUnityLog", 3, std::string("UnityInfo"), text);
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/JavaValue.h"

namespace Tamsel::Java {

// A Java exception raised by a host method (or by the bridge on the Java side: no such class,
// no such method). No exception is left pending in the JVM once this is thrown.
class JavaException : public std::runtime_error {
public:
    JavaException(std::string className, std::string message);
    // The exception's class ("java.lang.IllegalStateException") and message ("" when null).
    const std::string& className() const { return className_; }
    const std::string& message() const { return message_; }

private:
    std::string className_;
    std::string message_;
};

// One host object the module holds.
class HostObject {
public:
    virtual ~HostObject() = default;
    virtual const std::string& className() const = 0;

    // Calls the method of this name whose parameters have the arguments' Java types and whose
    // result has the given type. Throws JavaException for a missing method or a method that throws.
    virtual JavaValue Call(std::string_view method, JavaType result, std::span<const JavaValue> args) = 0;

    template <class... A>
    void CallVoid(std::string_view method, A&&... args) {
        Invoke(method, JavaType::Void, std::forward<A>(args)...);
    }
    template <class... A>
    bool CallBoolean(std::string_view method, A&&... args) {
        return Invoke(method, JavaType::Boolean, std::forward<A>(args)...).AsBoolean();
    }
    template <class... A>
    int32_t CallInt(std::string_view method, A&&... args) {
        return Invoke(method, JavaType::Int, std::forward<A>(args)...).AsInt();
    }
    template <class... A>
    float CallFloat(std::string_view method, A&&... args) {
        return Invoke(method, JavaType::Float, std::forward<A>(args)...).AsFloat();
    }
    // A String result; none when the host returns null.
    template <class... A>
    std::optional<std::string> CallString(std::string_view method, A&&... args) {
        return Invoke(method, JavaType::String, std::forward<A>(args)...).AsString();
    }

private:
    template <class... A>
    JavaValue Invoke(std::string_view method, JavaType result, A&&... args) {
        const JavaValue values[] = {ToJava(std::forward<A>(args))..., JavaValue()};
        return Call(method, result, std::span<const JavaValue>(values, sizeof...(A)));
    }
};

// Receives the host's calls of a proxy's interface methods: the method name and the arguments,
// on the host's thread. What it throws reaches the host as a Java exception.
using ProxyHandler = std::function<void(const std::string& method, std::span<const JavaValue> args)>;

// A module object that implements a host interface. The host may call it from any of its
// threads, several at once, for as long as it holds it; calls after the module has dropped
// the proxy are refused.
class HostProxy {
public:
    virtual ~HostProxy() = default;
    // The Java interface it implements ("com.tamsel.app.unity.AndroidJavaProxyListener").
    virtual const std::string& interfaceName() const = 0;
};

class HostBridge {
public:
    virtual ~HostBridge() = default;
    // "in-process" or "jni".
    virtual std::string_view name() const = 0;

    // A new object of the Java class by its no-argument constructor; none when the class is
    // missing or its constructor throws.
    virtual std::shared_ptr<HostObject> Create(std::string_view className) = 0;
    // A proxy of the Java interface whose calls go to the handler. Throws JavaException when
    // the interface does not exist.
    virtual std::shared_ptr<HostProxy> CreateProxy(std::string_view interfaceName, ProxyHandler handler) = 0;

    // The bridge that the module's host objects are made through; none when the module runs
    // without a host. Set once at start-up (and by tests between cases).
    static std::shared_ptr<HostBridge> Current();
    static void SetCurrent(std::shared_ptr<HostBridge> bridge);
};

// A new host object through the current bridge; none without a bridge or when it cannot be made.
std::shared_ptr<HostObject> CreateHostObject(std::string_view className);

}  // namespace Tamsel::Java
