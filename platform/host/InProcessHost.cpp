/*
 * Stands in for a JVM with C++ objects: factories registered under class names make the host
 * objects, and ScriptedObject plays one whose answers are set by method name. A call is checked
 * against the declared signatures, recorded, answered from its script and then shown to the
 * observer. Each class guards its state with its own mutex.
 */
#include "platform/host/InProcessHost.h"

#include <algorithm>

namespace Tamsel::Java {

void InProcessHost::RegisterClass(std::string className, Factory factory) {
    std::lock_guard lock(mutex_);
    // Registering a name again replaces its factory.
    classes_[std::move(className)] = std::move(factory);
}

std::shared_ptr<HostObject> InProcessHost::Create(std::string_view className) {
    // The factory is copied out and run without the lock, so it may itself register or create
    // classes; std::mutex can't be locked twice by one thread.
    Factory factory;
    {
        std::lock_guard lock(mutex_);
        const auto it = classes_.find(std::string(className));
        if (it == classes_.end()) return nullptr;
        factory = it->second;
    }
    try {
        // Only a JavaException turns into null; other exceptions reach the caller.
        return factory();
    } catch (const JavaException&) {
        return nullptr;
    }
}

std::shared_ptr<HostProxy> InProcessHost::CreateProxy(std::string_view interfaceName, ProxyHandler handler) {
    return std::make_shared<InProcessProxy>(std::string(interfaceName), std::move(handler));
}

void ScriptedObject::Declare(const std::string& method, const std::string& descriptor) {
    std::lock_guard lock(mutex_);
    declared_.push_back(method + descriptor);
}

void ScriptedObject::Answer(const std::string& method, JavaValue value) {
    std::lock_guard lock(mutex_);
    // One script per method name, shared by its overloads; a later Answer or Throw replaces it.
    scripts_[method] = Script{std::move(value), false, {}, {}};
}

void ScriptedObject::Throw(const std::string& method, std::string exceptionClass, std::string message) {
    std::lock_guard lock(mutex_);
    scripts_[method] = Script{JavaValue(), true, std::move(exceptionClass), std::move(message)};
}

void ScriptedObject::Unscript(const std::string& method) {
    std::lock_guard lock(mutex_);
    scripts_.erase(method);
}

std::vector<RecordedCall> ScriptedObject::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

void ScriptedObject::ClearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

void ScriptedObject::OnCall(std::function<void(const RecordedCall&, const JavaValue&)> observer) {
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

JavaValue ScriptedObject::Call(std::string_view method, JavaType result, std::span<const JavaValue> args) {
    RecordedCall call{std::string(method),
                      std::string(method) + MethodDescriptor(args, result),
                      {args.begin(), args.end()},
                      CallText(method, args)};
    // Unscripted methods return this zero value of the requested type.
    JavaValue answer = JavaValue::ZeroOf(result);
    std::function<void(const RecordedCall&, const JavaValue&)> observer;
    {
        std::lock_guard lock(mutex_);
        // With nothing declared, every method is accepted; after the first Declare, only exact
        // matches of name plus descriptor are.
        if (!declared_.empty() && std::find(declared_.begin(), declared_.end(), call.signature) == declared_.end()) {
            throw JavaException("java.lang.NoSuchMethodError", call.signature);
        }
        // Recorded before the script runs, so calls that throw by script appear in Calls too,
        // while undeclared ones don't.
        calls_.push_back(call);
        if (const auto it = scripts_.find(call.method); it != scripts_.end()) {
            if (it->second.throws) throw JavaException(it->second.exceptionClass, it->second.message);
            if (it->second.answer.type() != result) {
                throw JavaException("java.lang.ClassCastException",
                                    "the scripted answer of " + call.method + " is not a " + JavaTypeName(result));
            }
            answer = it->second.answer;
        }
        observer = observer_;
    }
    // Runs after the lock is released, so the observer may use this object again. Calls that threw
    // never get here.
    if (observer) observer(call, answer);
    return answer;
}

}  // namespace Tamsel::Java
