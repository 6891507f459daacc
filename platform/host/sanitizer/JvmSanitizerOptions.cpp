// Sanitizer defaults of the programs that start a JVM (the JVM test suites, tamsel-host).
// The JVM handles SIGSEGV itself (its null checks and safepoints fault on purpose), so
// AddressSanitizer leaves that signal to it; the JVM's own allocations (and those of the class
// library's native parts, such as the inflaters that read the jars of the class path) live
// until the process ends and are not leaks of ours. Options given in the environment
// (ASAN_OPTIONS, LSAN_OPTIONS, TSAN_OPTIONS) still apply on top.
extern "C" {
const char* __asan_default_options() { return "handle_segv=0:allow_user_segv_handler=1"; }
// ThreadSanitizer cannot see the JVM's own synchronisation (its compiled code and its
// atomics are not instrumented), so it reports races between JVM threads; ours are checked.
const char* __tsan_default_suppressions() { return "race:libjvm.so\n"; }
const char* __lsan_default_suppressions() { return "leak:libjvm.so\nleak:libzip.so\nleak:libjava.so\n"; }
}
