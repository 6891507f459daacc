// The JNI back end: the host's Java objects in a real JVM, started inside this process.
//
//   auto jvm = JniBridge::Start({.classPath = {JniBridge::TestHostJar()}});
//   HostBridge::SetCurrent(jvm);
//
// A process has one JVM: the first Start creates it with its options, later calls join it.
// Every thread that calls in is attached to the JVM (and detached when it ends); each call
// frees its local references, held objects and proxies are global references. Proxies are
// java.lang.reflect.Proxy objects whose invocation handler calls into the module natively.
// The JVM handles SIGSEGV itself: a sanitizer build must leave that signal to it
// (ASAN_OPTIONS handle_segv=0:allow_user_segv_handler=1).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/host/HostBridge.h"

namespace Tamsel::Java {

struct JvmOptions {
    // Jar files and class folders of the host app; the bridge's own jar is added.
    std::vector<std::string> classPath;
    // Further JVM options, such as "-Xcheck:jni".
    std::vector<std::string> options;
};

class JniBridge final : public HostBridge {
public:
    // Throws std::runtime_error when the JVM cannot be started or lacks the bridge's classes.
    static std::shared_ptr<JniBridge> Start(const JvmOptions& options = {});
    // The jar of the Java test host built with the module: the host classes
    // com.tamsel.app.unity.* and the test controls com.tamsel.testhost.*.
    static std::string TestHostJar();
    // Whether this process has started its JVM.
    static bool Started();

    std::string_view name() const override { return "jni"; }
    std::shared_ptr<HostObject> Create(std::string_view className) override;
    std::shared_ptr<HostProxy> CreateProxy(std::string_view interfaceName, ProxyHandler handler) override;

private:
    JniBridge() = default;
};

}  // namespace Tamsel::Java
