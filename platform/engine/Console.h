// The engine console and its log notification.
//
// Every console message (plain, warning, error, assertion, exception) is written to the
// console sink and then raised on the log notification with its text, stack text and kind.
// Any thread may write: the sink takes one line at a time, and the notification runs on the
// writing thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Tamsel::Engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType type);

using LogMessageHandler = std::function<void(const std::string& log, const std::string& stackTrace, LogType type)>;
using ConsoleSink = std::function<void(LogType type, const std::string& text)>;

class Console {
public:
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    static void LogException(std::string_view text, std::string_view stackTrace);

    // Subscribes to the log notification; returns an id for Unsubscribe.
    static int Subscribe(LogMessageHandler handler);
    static void Unsubscribe(int id);

    // Where console lines go; the default writes marked lines to standard error.
    // Returns the previous sink so tests can restore it.
    static ConsoleSink SetSink(ConsoleSink sink);

    // Drops every subscriber and restores the default sink (used between tests).
    static void Reset();

private:
    static void Write(LogType type, std::string_view text, std::string_view stackTrace);
};

}  // namespace Tamsel::Engine
