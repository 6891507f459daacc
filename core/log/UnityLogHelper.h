// The logging facade of all code: a level, a tag and a text go to the engine console and,
// once the host log hook is set, to the host.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/Console.h"

namespace Tamsel::Common {

enum class LogLevel : int { kVerbose = 1, kDebug = 2, kInfo = 3, kWarn = 4, kError = 5, kException = 6 };

class UnityLogHelper {
public:
    using NativeLogCallback = std::function<void(int level, const std::string& tag, const std::string& text)>;

    static constexpr const char* UnityInfoStr = "UnityInfo";

    // The host log hook; empty until the network manager sets it.
    static NativeLogCallback nativeLogCallback;

    static void VerBose(const std::string& logTag, const std::string& log);
    static void Debug(const std::string& logTag, const std::string& log);
    static void Info(const std::string& logTag, const std::string& log);
    static void Info(const std::string& log);
    static void Warn(const std::string& logTag, const std::string& log);
    static void Warn(const std::string& log);
    static void Error(const std::string& logTag, const std::string& log);
    static void Error(const std::string& log);
    static void Exception(const std::string& log);

    // Handler for the engine's log notification: forwards exceptions to the host hook;
    // the loader's reentry error only once per process.
    static void ApplicationLogCallback(const std::string& log, const std::string& stackTrace,
                                       Tamsel::Engine::LogType type);

    // Clears the hook and the once-per-process flag (tests only).
    static void ResetForTesting();

private:
    static void Send(int logLevel, const std::string& logTag, const std::string& log);
    static void LogSome(const std::string& log);
    static void LogSomeWarn(const std::string& log);
    static void LogSomeError(const std::string& log);
    // Calls the hook, then writes the console line; a throwing hook still gets its line written.
    static void SendThenConsole(int logLevel, const std::string& logTag, const std::string& log,
                                void (*console)(const std::string&));

    static bool resourceManagementReenteringExceptionEmit;
};

}  // namespace Tamsel::Common
