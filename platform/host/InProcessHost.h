// The in-process host: C++ objects registered under the Java class names of the host app,
// for the headless host and the tests. Calls stay dynamic and by name, with the same Java
// names and types as through JNI.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/host/HostBridge.h"

namespace Tamsel::Java {

// A proxy as the in-process host holds it. The host side calls Invoke from its own threads.
class InProcessProxy final : public HostProxy {
public:
    InProcessProxy(std::string interfaceName, ProxyHandler handler)
        : interfaceName_(std::move(interfaceName)), handler_(std::move(handler)) {}
    const std::string& interfaceName() const override { return interfaceName_; }
    // One call of an interface method by the host; what the handler throws reaches the caller.
    void Invoke(const std::string& method, std::vector<JavaValue> args) const { handler_(method, args); }

private:
    std::string interfaceName_;
    ProxyHandler handler_;
};

class InProcessHost final : public HostBridge {
public:
    // Makes one object of a class; a factory that throws JavaException stands for a Java
    // constructor that throws.
    using Factory = std::function<std::shared_ptr<HostObject>()>;

    void RegisterClass(std::string className, Factory factory);

    std::string_view name() const override { return "in-process"; }
    std::shared_ptr<HostObject> Create(std::string_view className) override;
    std::shared_ptr<HostProxy> CreateProxy(std::string_view interfaceName, ProxyHandler handler) override;

private:
    std::mutex mutex_;
    std::unordered_map<std::string, Factory> classes_;
};

// A call as a host object received it.
struct RecordedCall {
    std::string method;
    std::string signature;  // name and descriptor: "onUnityLog(ILjava/lang/String;Ljava/lang/String;)V"
    std::vector<JavaValue> args;
    std::string text;  // CallText: onUnityLog(int 3, String "UnityInfo", String "text")
};

// A scripted host object: it records every call and answers with what the script says
// (the result type's zero value when nothing is scripted), or throws a scripted exception.
// Once methods are declared, only those exist, as in a Java class.
class ScriptedObject final : public HostObject {
public:
    explicit ScriptedObject(std::string className) : className_(std::move(className)) {}

    void Declare(const std::string& method, const std::string& descriptor);
    // The answer of every later call of the method (by name).
    void Answer(const std::string& method, JavaValue value);
    // Every later call of the method throws this Java exception.
    void Throw(const std::string& method, std::string exceptionClass, std::string message);
    // Back to the zero answer.
    void Unscript(const std::string& method);

    std::vector<RecordedCall> Calls() const;
    void ClearCalls();
    // Called after each call with its record and its answer (not for a call that throws).
    void OnCall(std::function<void(const RecordedCall&, const JavaValue& answer)> observer);

    const std::string& className() const override { return className_; }
    JavaValue Call(std::string_view method, JavaType result, std::span<const JavaValue> args) override;

private:
    struct Script {
        JavaValue answer;
        bool throws = false;
        std::string exceptionClass;
        std::string message;
    };

    std::string className_;
    mutable std::mutex mutex_;
    std::vector<std::string> declared_;  // signatures
    std::unordered_map<std::string, Script> scripts_;
    std::vector<RecordedCall> calls_;
    std::function<void(const RecordedCall&, const JavaValue&)> observer_;
};

}  // namespace Tamsel::Java
