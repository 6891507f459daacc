/*
 * Lets Java call C++ handlers through proxy objects. A JniProxy stores its handler in a
 * process-wide registry and gives Java only the number; when the host calls an interface method,
 * InvokeNative looks the number up, converts the arguments and runs the handler on the calling
 * thread. The native method must be bound with RegisterProxyNatives before a proxy is first
 * called. Passing a number instead of a pointer means that a Java object outliving its C++ proxy
 * finds no handler rather than freed memory.
 */
#include "platform/host/jni/JniProxy.h"

#include <exception>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/host/jni/Jvm.h"

namespace Tamsel::Java::Jni {

namespace {

// The handlers of the live proxies by number; host threads look them up concurrently.
class Registry {
public:
    int64_t Add(ProxyHandler handler) {
        std::lock_guard lock(mutex_);
        // Numbers start at 1 and are not reused, so a late call to a dropped proxy cannot reach
        // the handler of a newer one.
        const int64_t handle = next_++;
        handlers_.emplace(handle, std::make_shared<const ProxyHandler>(std::move(handler)));
        return handle;
    }
    void Remove(int64_t handle) {
        std::lock_guard lock(mutex_);
        handlers_.erase(handle);
    }
    // The shared pointer keeps the handler alive after the lock is released, even if Remove runs
    // meanwhile. Handlers thus run unlocked and may create or drop proxies themselves.
    std::shared_ptr<const ProxyHandler> Find(int64_t handle) {
        std::lock_guard lock(mutex_);
        const auto it = handlers_.find(handle);
        return it == handlers_.end() ? nullptr : it->second;
    }

private:
    std::mutex mutex_;
    int64_t next_ = 1;
    std::unordered_map<int64_t, std::shared_ptr<const ProxyHandler>> handlers_;
};

Registry& Handlers() {
    static Registry registry;
    return registry;
}

// One argument of a proxy call: the boxed primitive or text that Java passed.
JavaValue ArgumentValue(JNIEnv* env, jobject arg) {
    const Known& k = Classes();
    JavaValue value;
    // A Java null carries no type of its own, so it takes the String path whatever the interface
    // declares.
    if (!arg || env->IsInstanceOf(arg, k.stringClass)) {
        value = JavaValue::String(FromJavaString(env, static_cast<jstring>(arg)));
    } else if (env->IsInstanceOf(arg, k.integerClass)) {
        value = JavaValue::Int(env->CallIntMethod(arg, k.intValue));
    } else if (env->IsInstanceOf(arg, k.longClass)) {
        value = JavaValue::Long(env->CallLongMethod(arg, k.longValue));
    } else if (env->IsInstanceOf(arg, k.floatClass)) {
        value = JavaValue::Float(env->CallFloatMethod(arg, k.floatValue));
    } else if (env->IsInstanceOf(arg, k.booleanClass)) {
        value = JavaValue::Boolean(env->CallBooleanMethod(arg, k.booleanValue) == JNI_TRUE);
    } else if (env->IsInstanceOf(arg, k.intArrayClass)) {
        auto array = static_cast<jintArray>(arg);
        std::vector<int32_t> values(static_cast<size_t>(env->GetArrayLength(array)));
        env->GetIntArrayRegion(array, 0, static_cast<jsize>(values.size()), reinterpret_cast<jint*>(values.data()));
        value = JavaValue::IntArray(std::move(values));
    } else {
        // Other boxed types, such as Double or Short, end here, and the host's call fails with
        // this exception.
        throw JavaException("java.lang.IllegalArgumentException",
                            "a proxy argument of a type the bridge does not carry");
    }
    ThrowIfPending(env);
    return value;
}

// The native method returns void, so a handler has no way to hand a result back to Java.
void JNICALL InvokeNative(JNIEnv* env, jclass, jlong handle, jstring method, jobjectArray args) {
    // No C++ exception may cross into the JVM: each becomes a Java exception of the host's call.
    try {
        const auto handler = Handlers().Find(handle);
        if (!handler) throw JavaException("java.lang.IllegalStateException", "the module has dropped this proxy");
        LocalFrame frame(env, 16);
        const std::string name = FromJavaString(env, method).value_or("");
        // java.lang.reflect.Proxy passes a null array, not an empty one, for a method without
        // parameters.
        const jsize count = args ? env->GetArrayLength(args) : 0;
        std::vector<JavaValue> values;
        values.reserve(static_cast<size_t>(count));
        for (jsize i = 0; i < count; ++i) {
            jobject arg = env->GetObjectArrayElement(args, i);
            values.push_back(ArgumentValue(env, arg));
            // Freed at once, so a long argument list does not fill the frame's 16 slots.
            env->DeleteLocalRef(arg);
        }
        (*handler)(name, values);
    } catch (const JavaException& e) {
        // The handler's exception keeps its Java class where that class can be found. ThrowNew
        // only marks it as pending; Java sees it once this function returns.
        jclass c = env->FindClass(ClassPath(e.className()).c_str());
        if (!c) {
            // The failed lookup left its own exception pending, which must go before FindClass is
            // called again.
            env->ExceptionClear();
            c = env->FindClass("java/lang/RuntimeException");
        }
        env->ThrowNew(c, e.message().c_str());
    } catch (const std::exception& e) {
        env->ThrowNew(env->FindClass("java/lang/RuntimeException"), e.what());
    } catch (...) {
        env->ThrowNew(env->FindClass("java/lang/RuntimeException"), "the module's proxy handler failed");
    }
}

}  // namespace

// The handler is registered before the Java object is created, because its number is part of that
// object.
JniProxy::JniProxy(std::string interfaceName, ProxyHandler handler)
    : interfaceName_(std::move(interfaceName)), handle_(Handlers().Add(std::move(handler))) {
    JNIEnv* env = Env();
    try {
        LocalFrame frame(env, 4);
        jstring name = NewJavaString(env, interfaceName_);
        jobject proxy = env->CallStaticObjectMethod(Classes().nativeProxyClass, Classes().proxyCreate,
                                                    static_cast<jlong>(handle_), name);
        ThrowIfPending(env);
        // The local reference ends with the frame; the global one keeps the Java proxy alive as
        // long as this object.
        object_ = env->NewGlobalRef(proxy);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the entry has to be removed
        // here.
        Handlers().Remove(handle_);
        throw;
    }
}

JniProxy::~JniProxy() {
    // From here on new host calls get the IllegalStateException, while a call already in progress
    // finishes with the handler it holds.
    Handlers().Remove(handle_);
    try {
        Env()->DeleteGlobalRef(object_);
    } catch (...) {
    }
}

// The descriptor must agree with both the Java declaration and InvokeNative: J is the handle, then
// the method name, then the argument array, with V for no result.
void RegisterProxyNatives(JNIEnv* env, jclass nativeProxyClass) {
    JNINativeMethod method{const_cast<char*>("invokeNative"),
                           const_cast<char*>("(JLjava/lang/String;[Ljava/lang/Object;)V"),
                           reinterpret_cast<void*>(&InvokeNative)};
    if (env->RegisterNatives(nativeProxyClass, &method, 1) != 0) {
        // The pending Java error is cleared, since the failure is reported as a C++ exception
        // instead.
        ClearPending(env);
        throw std::runtime_error("cannot bind the native method of com.tamsel.bridge.NativeProxy");
    }
}

}  // namespace Tamsel::Java::Jni
