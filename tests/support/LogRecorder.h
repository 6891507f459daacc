// Records, in order, the lines that reach the engine console ("console error <text>") and
// the host log hook ("host 5 UnityInfo <text>") during a test; restores both at the end.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "core/log/UnityLogHelper.h"
#include "platform/engine/Console.h"

namespace Tamsel::Testing {

class LogRecorder {
public:
    LogRecorder() {
        Engine::Console::SetSink([this](Engine::LogType type, const std::string& text) {
            lines.push_back(std::string("console ") + Engine::LogTypeName(type) + " " + text);
        });
        Common::UnityLogHelper::nativeLogCallback = [this](int level, const std::string& tag, const std::string& text) {
            lines.push_back("host " + std::to_string(level) + " " + tag + " " + text);
        };
    }
    ~LogRecorder() {
        Common::UnityLogHelper::ResetForTesting();
        Engine::Console::Reset();
    }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    // How many recorded lines contain the text.
    int Count(const std::string& text) const {
        return static_cast<int>(std::count_if(
            lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }
    std::string All() const {
        std::string out;
        for (const auto& line : lines) out += line + "\n";
        return out;
    }

    std::vector<std::string> lines;
};

}  // namespace Tamsel::Testing
