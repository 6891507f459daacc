/*
 * Starts or joins the process's JVM and gives the JNI back end its shared helpers. StartVm runs
 * under a mutex, fills the table of classes and method ids, binds the proxy natives and then
 * publishes the VM pointer. Env reads that pointer and caches an environment per thread, so it
 * throws until StartVm has succeeded. The exception and string helpers work on the environment
 * they are given, and ThrowIfPending reads its method ids from the same table.
 */
#include "platform/host/jni/Jvm.h"

#include <atomic>
#include <mutex>
#include <stdexcept>

#include "platform/host/HostBridge.h"
#include "platform/host/jni/JniProxy.h"
#include "platform/host/jni/Utf16.h"

namespace Tamsel::Java::Jni {

namespace {
std::mutex g_startMutex;
std::atomic<JavaVM*> g_vm{nullptr};
Known g_known{};

// Detaches, when the thread ends, a thread that Env attached.
struct Attachment {
    JNIEnv* env = nullptr;
    bool attachedHere = false;
    ~Attachment() {
        if (attachedHere) g_vm.load()->DetachCurrentThread();
    }
};
thread_local Attachment t_attachment;

// The local reference from FindClass belongs to one thread and frame. The global one can be used
// from other threads and keeps the class loaded, which keeps its method ids valid.
jclass GlobalClass(JNIEnv* env, const char* name) {
    jclass local = env->FindClass(name);
    if (!local) {
        ClearPending(env);
        throw std::runtime_error(std::string("the JVM has no class ") + name);
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
}

// A failed lookup leaves a NoSuchMethodError pending, which is cleared before the C++ exception so
// that later JNI calls start without it.
jmethodID Method(JNIEnv* env, jclass c, const char* name, const char* descriptor, bool isStatic = false) {
    jmethodID id = isStatic ? env->GetStaticMethodID(c, name, descriptor) : env->GetMethodID(c, name, descriptor);
    if (!id) {
        ClearPending(env);
        throw std::runtime_error(std::string("the JVM has no method ") + name + descriptor);
    }
    return id;
}

// Fills a local Known and copies it to g_known at the end, so a lookup that throws halfway leaves
// the table unchanged.
void LookUpKnown(JNIEnv* env) {
    Known k{};
    k.objectClass = GlobalClass(env, "java/lang/Object");
    k.stringClass = GlobalClass(env, "java/lang/String");
    k.integerClass = GlobalClass(env, "java/lang/Integer");
    k.longClass = GlobalClass(env, "java/lang/Long");
    k.floatClass = GlobalClass(env, "java/lang/Float");
    k.booleanClass = GlobalClass(env, "java/lang/Boolean");
    k.intArrayClass = GlobalClass(env, "[I");
    k.nativeProxyClass = GlobalClass(env, "com/tamsel/bridge/NativeProxy");
    // Class and Throwable are needed just for their method ids. The boot loader's classes are not
    // unloaded, so the ids outlast these local references.
    jclass classClass = env->FindClass("java/lang/Class");
    jclass throwableClass = env->FindClass("java/lang/Throwable");
    k.classGetName = Method(env, classClass, "getName", "()Ljava/lang/String;");
    k.throwableGetMessage = Method(env, throwableClass, "getMessage", "()Ljava/lang/String;");
    env->DeleteLocalRef(classClass);
    env->DeleteLocalRef(throwableClass);
    k.intValue = Method(env, k.integerClass, "intValue", "()I");
    k.longValue = Method(env, k.longClass, "longValue", "()J");
    k.floatValue = Method(env, k.floatClass, "floatValue", "()F");
    k.booleanValue = Method(env, k.booleanClass, "booleanValue", "()Z");
    k.proxyCreate = Method(env, k.nativeProxyClass, "create", "(JLjava/lang/String;)Ljava/lang/Object;", true);
    g_known = k;
}
}  // namespace

void StartVm(const std::vector<std::string>& options) {
    std::lock_guard lock(g_startMutex);
    if (g_vm) return;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jsize count = 0;
    // A process can hold one JVM, so a running one is joined and the given options then have no
    // effect.
    if (JNI_GetCreatedJavaVMs(&vm, 1, &count) == JNI_OK && count > 0) {
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
            throw std::runtime_error("cannot attach to the running JVM");
        }
    } else {
        std::vector<JavaVMOption> jvmOptions;
        // Each option points into the caller's string, which must stay alive until
        // JNI_CreateJavaVM returns.
        for (const auto& o : options) jvmOptions.push_back(JavaVMOption{const_cast<char*>(o.c_str()), nullptr});
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_10;
        args.nOptions = static_cast<jint>(jvmOptions.size());
        args.options = jvmOptions.data();
        // With JNI_FALSE an option the JVM does not know makes creation fail instead of being
        // dropped silently.
        args.ignoreUnrecognized = JNI_FALSE;
        const jint rc = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
        if (rc != JNI_OK) throw std::runtime_error("JNI_CreateJavaVM failed with code " + std::to_string(rc));
    }
    LookUpKnown(env);
    RegisterProxyNatives(env, g_known.nativeProxyClass);
    t_attachment.env = env;
    // Stored last: a thread that sees the pointer in Env also sees the filled g_known and the
    // bound natives.
    g_vm = vm;
}

bool VmStarted() { return g_vm.load() != nullptr; }

JNIEnv* Env() {
    if (t_attachment.env) return t_attachment.env;
    JavaVM* vm = g_vm.load();
    if (!vm) throw std::runtime_error("the JVM has not been started");
    JNIEnv* env = nullptr;
    // A thread that Java created, or that other code attached, already has an environment. It is
    // cached here but not marked, so its end does not detach it.
    const jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_10);
    if (rc == JNI_EDETACHED) {
        // A daemon attachment does not hold up the JVM's shutdown the way an ordinary attached
        // thread would.
        if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
            throw std::runtime_error("cannot attach the thread to the JVM");
        }
        t_attachment.attachedHere = true;
    } else if (rc != JNI_OK) {
        throw std::runtime_error("the JVM gives this thread no environment");
    }
    t_attachment.env = env;
    return env;
}

// When the push fails the constructor throws, so the destructor does not run and no frame is
// popped that was not pushed.
LocalFrame::LocalFrame(JNIEnv* env, int capacity) : env_(env) {
    if (env->PushLocalFrame(capacity) != 0) {
        ThrowIfPending(env);
        throw std::runtime_error("the JVM refused a local frame");
    }
}

bool ClearPending(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

void ThrowIfPending(JNIEnv* env) {
    if (!env->ExceptionCheck()) return;
    jthrowable thrown = env->ExceptionOccurred();
    // Cleared before the calls below, because JNI forbids calling Java methods while an exception
    // is pending.
    env->ExceptionClear();
    std::string className = "java.lang.Throwable";
    std::string message;
    jclass thrownClass = env->GetObjectClass(thrown);
    auto name = static_cast<jstring>(env->CallObjectMethod(thrownClass, g_known.classGetName));
    // If getName itself throws, that second exception is dropped and the fallback name stays. The
    // message likewise stays empty if getMessage throws or returns null.
    if (!ClearPending(env)) className = FromJavaString(env, name).value_or(className);
    auto text = static_cast<jstring>(env->CallObjectMethod(thrown, g_known.throwableGetMessage));
    if (!ClearPending(env)) message = FromJavaString(env, text).value_or("");
    // Freed by hand because a native thread outside a Java call has no frame that would release
    // them soon.
    for (jobject ref : {static_cast<jobject>(text), static_cast<jobject>(name), static_cast<jobject>(thrownClass),
                        static_cast<jobject>(thrown)}) {
        if (ref) env->DeleteLocalRef(ref);
    }
    throw JavaException(std::move(className), std::move(message));
}

// Goes through UTF-16 because NewStringUTF expects JNI's modified UTF-8, which encodes NUL and
// characters above U+FFFF differently.
jstring NewJavaString(JNIEnv* env, std::string_view utf8) {
    const std::u16string units = Utf8ToUtf16(utf8);
    jstring s = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (!s) ThrowIfPending(env);
    return s;
}

// A null Java string gives nullopt, which keeps it apart from an empty one. GetStringRegion copies
// the units, so there is nothing to release.
std::optional<std::string> FromJavaString(JNIEnv* env, jstring text) {
    if (!text) return std::nullopt;
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return Utf16ToUtf8(units);
}

// Just the dots change, so a nested class keeps its dollar sign: "a.b.C$D" becomes "a/b/C$D".
std::string ClassPath(std::string_view className) {
    std::string path(className);
    for (char& c : path) {
        if (c == '.') c = '/';
    }
    return path;
}

const Known& Classes() { return g_known; }

}  // namespace Tamsel::Java::Jni
