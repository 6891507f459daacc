// The process's JVM and the JNI plumbing the back end shares: attached environments, local
// frames, exceptions turned into JavaException, texts both ways, and the classes and
// methods looked up once.
#pragma once

#include <jni.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tamsel::Java::Jni {

// Creates the JVM (or joins the one already running); throws std::runtime_error.
void StartVm(const std::vector<std::string>& options);
bool VmStarted();

// The calling thread's environment, attaching the thread when it is not attached yet.
JNIEnv* Env();

// Local references made inside live until the frame ends.
class LocalFrame {
public:
    LocalFrame(JNIEnv* env, int capacity);
    ~LocalFrame() { env_->PopLocalFrame(nullptr); }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

private:
    JNIEnv* env_;
};

// When a Java exception is pending: clears it and throws it as JavaException.
void ThrowIfPending(JNIEnv* env);
// Clears a pending exception; returns whether there was one.
bool ClearPending(JNIEnv* env);

// UTF-8 texts to and from Java strings (UTF-16); ill-formed UTF-8 becomes U+FFFD.
jstring NewJavaString(JNIEnv* env, std::string_view utf8);
std::optional<std::string> FromJavaString(JNIEnv* env, jstring text);

// "com.tamsel.Foo" as a class descriptor for FindClass: "com/tamsel/Foo".
std::string ClassPath(std::string_view className);

// Looked up once when the JVM starts; global references.
struct Known {
    jclass objectClass, stringClass, integerClass, longClass, floatClass, booleanClass, intArrayClass;
    jclass nativeProxyClass;
    jmethodID classGetName, throwableGetMessage;
    jmethodID intValue, longValue, floatValue, booleanValue;
    jmethodID proxyCreate;
};
const Known& Classes();

}  // namespace Tamsel::Java::Jni
