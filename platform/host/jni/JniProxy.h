// Proxies in the JVM: a java.lang.reflect.Proxy of the host's interface whose invocation
// handler (com.tamsel.bridge.NativeProxy) calls the native method that finds the module's
// handler by number. The module drops a proxy by dropping this object: the handler is
// unregistered, and later host calls of that proxy throw IllegalStateException in Java.
#pragma once

#include <jni.h>

#include <cstdint>
#include <string>

#include "platform/host/HostBridge.h"

namespace Tamsel::Java::Jni {

class JniProxy final : public HostProxy {
public:
    JniProxy(std::string interfaceName, ProxyHandler handler);
    ~JniProxy() override;
    JniProxy(const JniProxy&) = delete;
    JniProxy& operator=(const JniProxy&) = delete;

    const std::string& interfaceName() const override { return interfaceName_; }
    jobject object() const { return object_; }

private:
    std::string interfaceName_;
    int64_t handle_ = 0;
    jobject object_ = nullptr;  // global reference
};

// Binds NativeProxy's native method; called once when the JVM starts.
void RegisterProxyNatives(JNIEnv* env, jclass nativeProxyClass);

}  // namespace Tamsel::Java::Jni
