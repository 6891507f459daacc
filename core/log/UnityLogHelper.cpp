/*
 * Sends log lines to the console and to one optional native hook, shared by all callers as static
 * state. Debug and info lines go to the console first, while warnings, errors and exceptions go to
 * the hook first with the console as a guaranteed second step. Exceptions reported by the
 * application take a separate path that reaches the hook only.
 */
#include "core/log/UnityLogHelper.h"

namespace Tamsel::Common {

using Tamsel::Engine::Console;
using Tamsel::Engine::LogType;

UnityLogHelper::NativeLogCallback UnityLogHelper::nativeLogCallback;
// Once set, it stays set until ResetForTesting.
bool UnityLogHelper::resourceManagementReenteringExceptionEmit = false;

namespace {
constexpr const char* kReentering = "Reentering the Update method is not allowed";
constexpr int Level(LogLevel level) { return static_cast<int>(level); }
}  // namespace

void UnityLogHelper::Send(int logLevel, const std::string& logTag, const std::string& log) {
    if (nativeLogCallback) nativeLogCallback(logLevel, logTag, log);
}

void UnityLogHelper::LogSome(const std::string& log) { Console::Log(log); }
void UnityLogHelper::LogSomeWarn(const std::string& log) { Console::LogWarning(log); }
void UnityLogHelper::LogSomeError(const std::string& log) { Console::LogError(log); }

void UnityLogHelper::SendThenConsole(int logLevel, const std::string& logTag, const std::string& log,
                                     void (*console)(const std::string&)) {
    try {
        Send(logLevel, logTag, log);
    } catch (...) {
        console(log);  // the line is not lost; the hook's failure still reaches the caller
        throw;
    }
    console(log);
}

void UnityLogHelper::VerBose(const std::string& logTag, const std::string& log) {
    // Hook only: with no hook set, the line appears nowhere.
    Send(Level(LogLevel::kVerbose), logTag, log);
}

void UnityLogHelper::Debug(const std::string& logTag, const std::string& log) {
    // Writing to the console first keeps the line even if the hook throws.
    LogSome(log);
    Send(Level(LogLevel::kDebug), logTag, log);
}

void UnityLogHelper::Info(const std::string& logTag, const std::string& log) {
    LogSome(log);
    Send(Level(LogLevel::kInfo), logTag, log);
}

void UnityLogHelper::Info(const std::string& log) { Info(UnityInfoStr, log); }

void UnityLogHelper::Warn(const std::string& logTag, const std::string& log) {
    SendThenConsole(Level(LogLevel::kWarn), logTag, log, LogSomeWarn);
}

void UnityLogHelper::Warn(const std::string& log) { Warn("UnityWarning", log); }

void UnityLogHelper::Error(const std::string& logTag, const std::string& log) {
    SendThenConsole(Level(LogLevel::kError), logTag, log, LogSomeError);
}

// Shares its tag with untagged Info lines, so only the level tells them apart at the hook.
void UnityLogHelper::Error(const std::string& log) { Error(UnityInfoStr, log); }

void UnityLogHelper::Exception(const std::string& log) {
    SendThenConsole(Level(LogLevel::kException), "Unity exception", log, LogSomeError);
}

void UnityLogHelper::ApplicationLogCallback(const std::string& log, const std::string& stackTrace, LogType type) {
    if (type != LogType::Exception) return;
    // Matches the text anywhere in the message. Of three such exceptions only the first is sent,
    // while other exceptions are sent each time.
    if (log.find(kReentering) != std::string::npos) {
        if (resourceManagementReenteringExceptionEmit) return;
        // Set before sending, so the one report counts as used even if the hook throws or none is
        // set.
        resourceManagementReenteringExceptionEmit = true;
    }
    Send(Level(LogLevel::kException), "Unity exception", log + "\n" + stackTrace);
}

void UnityLogHelper::ResetForTesting() {
    nativeLogCallback = nullptr;
    resourceManagementReenteringExceptionEmit = false;
}

}  // namespace Tamsel::Common
