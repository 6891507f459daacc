/*
 * Carries calls by name into Java objects through JNI. Start brings up the JVM, Create wraps a new
 * Java object in a JniObject, and each Call on it builds a descriptor from its arguments, finds
 * the method id, converts the arguments and reads the answer back. Java exceptions during a call
 * come out as C++ exceptions, while Create clears them and answers null. Proxies passed as
 * arguments must come from this back end's own CreateProxy.
 */
#include "platform/host/jni/JniBridge.h"

#include <mutex>
#include <unordered_map>

#include "platform/host/jni/JniProxy.h"
#include "platform/host/jni/Jvm.h"

#ifndef TAMSEL_BRIDGE_JAR
#error "the build defines TAMSEL_BRIDGE_JAR, the jar of the bridge's Java classes"
#endif
#ifndef TAMSEL_TEST_HOST_JAR
#error "the build defines TAMSEL_TEST_HOST_JAR, the jar of the Java test host"
#endif

namespace Tamsel::Java {

namespace {

using namespace Jni;

// One Java object held through a global reference; method ids are looked up once per
// name and descriptor.
class JniObject final : public HostObject {
public:
    // Takes over both references, which must be global ones, and deletes them in the destructor.
    JniObject(std::string className, jclass type, jobject object)
        : className_(std::move(className)), type_(type), object_(object) {}
    ~JniObject() override {
        // Env may have to attach the thread and can fail; an exception leaving a destructor would
        // end the process, so it is swallowed.
        try {
            JNIEnv* env = Env();
            env->DeleteGlobalRef(object_);
            env->DeleteGlobalRef(type_);
        } catch (...) {
        }
    }
    JniObject(const JniObject&) = delete;
    JniObject& operator=(const JniObject&) = delete;

    const std::string& className() const override { return className_; }

    JavaValue Call(std::string_view method, JavaType result, std::span<const JavaValue> args) override {
        JNIEnv* env = Env();
        // A String or int[] argument needs one local reference, and the four extra slots leave
        // room for the result and other temporaries.
        LocalFrame frame(env, static_cast<int>(args.size()) + 4);
        // The match is exact, without Java's widening: an Int argument does not find a method that
        // takes a long.
        const jmethodID id = MethodId(env, method, MethodDescriptor(args, result));
        std::vector<jvalue> values(args.size());
        for (size_t i = 0; i < args.size(); ++i) values[i] = ToJvalue(env, args[i]);
        const jvalue* a = values.data();
        JavaValue answer;
        switch (result) {
            case JavaType::Void: env->CallVoidMethodA(object_, id, a); break;
            case JavaType::Boolean:
                answer = JavaValue::Boolean(env->CallBooleanMethodA(object_, id, a) == JNI_TRUE);
                break;
            case JavaType::Int: answer = JavaValue::Int(env->CallIntMethodA(object_, id, a)); break;
            case JavaType::Long: answer = JavaValue::Long(env->CallLongMethodA(object_, id, a)); break;
            case JavaType::Float: answer = JavaValue::Float(env->CallFloatMethodA(object_, id, a)); break;
            case JavaType::String: {
                auto text = static_cast<jstring>(env->CallObjectMethodA(object_, id, a));
                // With an exception pending, the returned reference means nothing and most JNI
                // functions may not be called, so this check comes before the text is read.
                ThrowIfPending(env);
                answer = JavaValue::String(FromJavaString(env, text));
                break;
            }
            case JavaType::IntArray:
            case JavaType::Object:
                // The method has been looked up by now but not called, so the refusal leaves the
                // Java object untouched.
                throw JavaException("java.lang.IllegalArgumentException", "the bridge returns no arrays or objects");
        }
        // After a Java exception the primitive in answer is meaningless; throwing here keeps it
        // from the caller.
        ThrowIfPending(env);
        return answer;
    }

private:
    // The key joins name and descriptor, as in "show(I)V", so overloads get separate entries. The
    // lock is not held during the JNI lookup; two threads may both look up the same method, but
    // they get the same id and emplace keeps the first entry. The ids stay valid because type_
    // keeps the class loaded.
    jmethodID MethodId(JNIEnv* env, std::string_view method, const std::string& descriptor) {
        std::string key(method);
        key += descriptor;
        {
            std::lock_guard lock(mutex_);
            if (const auto it = methods_.find(key); it != methods_.end()) return it->second;
        }
        // A string_view need not end in a zero byte, hence the copy before c_str.
        const jmethodID id = env->GetMethodID(type_, std::string(method).c_str(), descriptor.c_str());
        if (!id) ThrowIfPending(env);  // NoSuchMethodError
        std::lock_guard lock(mutex_);
        methods_.emplace(std::move(key), id);
        return id;
    }

    static jvalue ToJvalue(JNIEnv* env, const JavaValue& v) {
        jvalue j{};
        switch (v.type()) {
            case JavaType::Boolean: j.z = v.AsBoolean() ? JNI_TRUE : JNI_FALSE; break;
            case JavaType::Int: j.i = v.AsInt(); break;
            case JavaType::Long: j.j = v.AsLong(); break;
            case JavaType::Float: j.f = v.AsFloat(); break;
            case JavaType::String: j.l = v.AsString() ? NewJavaString(env, *v.AsString()) : nullptr; break;
            case JavaType::IntArray: {
                const auto& values = v.AsIntArray();
                jintArray array = env->NewIntArray(static_cast<jsize>(values.size()));
                // A null array means the JVM ran out of memory and left an exception pending.
                if (!array) ThrowIfPending(env);
                env->SetIntArrayRegion(array, 0, static_cast<jsize>(values.size()),
                                       reinterpret_cast<const jint*>(values.data()));
                j.l = array;
                break;
            }
            case JavaType::Object: {
                // Only a JniProxy has a Java object behind it. A null value passes as Java null,
                // but a proxy of another kind is refused rather than silently turned into null.
                // The reference is borrowed, and the argument keeps the proxy alive during the
                // call.
                const auto* proxy = dynamic_cast<const JniProxy*>(v.AsObject().get());
                if (v.AsObject() && !proxy) {
                    throw JavaException("java.lang.IllegalArgumentException", "a proxy of another back end");
                }
                j.l = proxy ? proxy->object() : nullptr;
                break;
            }
            case JavaType::Void: throw JavaException("java.lang.IllegalArgumentException", "a void argument");
        }
        return j;
    }

    std::string className_;
    jclass type_;     // global reference
    jobject object_;  // global reference
    std::mutex mutex_;
    std::unordered_map<std::string, jmethodID> methods_;
};

}  // namespace

std::shared_ptr<JniBridge> JniBridge::Start(const JvmOptions& options) {
    std::string classPath = "-Djava.class.path=" TAMSEL_BRIDGE_JAR;
    // The bridge's jar stays first, and an entry "app.jar" is appended as ":app.jar".
    for (const auto& entry : options.classPath) classPath += ":" + entry;
    // A small JVM: the module's host calls need little heap and no parallel collector threads.
    std::vector<std::string> all = {classPath, "-Xmx256m", "-XX:+UseSerialGC", "-XX:-UsePerfData"};
    // The caller's options follow the defaults, so a repeated setting such as a larger -Xmx can
    // take effect.
    all.insert(all.end(), options.options.begin(), options.options.end());
    StartVm(all);
    // make_shared cannot reach the private constructor, so the object is made with new.
    return std::shared_ptr<JniBridge>(new JniBridge());
}

std::string JniBridge::TestHostJar() { return TAMSEL_TEST_HOST_JAR; }

bool JniBridge::Started() { return VmStarted(); }

// Answers null when the class is not found, has no public or other constructor without arguments,
// or its constructor throws. The Java exception is cleared in each case, since a pending one would
// spoil the thread's next JNI call.
std::shared_ptr<HostObject> JniBridge::Create(std::string_view className) {
    JNIEnv* env = Env();
    LocalFrame frame(env, 4);
    const std::string name(className);
    jclass type = env->FindClass(ClassPath(name).c_str());
    if (!type) {
        ClearPending(env);
        return nullptr;
    }
    const jmethodID constructor = env->GetMethodID(type, "<init>", "()V");
    if (!constructor) {
        ClearPending(env);
        return nullptr;
    }
    jobject object = env->NewObject(type, constructor);
    if (ClearPending(env) || !object) return nullptr;
    // The local references die with the frame, so global ones are made before it closes.
    return std::make_shared<JniObject>(name, static_cast<jclass>(env->NewGlobalRef(type)), env->NewGlobalRef(object));
}

// Unlike Create, a failure on the Java side leaves here as an exception, not as null.
std::shared_ptr<HostProxy> JniBridge::CreateProxy(std::string_view interfaceName, ProxyHandler handler) {
    return std::make_shared<JniProxy>(std::string(interfaceName), std::move(handler));
}

}  // namespace Tamsel::Java
