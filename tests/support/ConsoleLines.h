// Collects the engine console's lines ("error: text", by kind name) while it lives, and puts
// the previous sink back when it goes.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Console.h"

namespace Tamsel::Testing {

struct ConsoleLines {
    std::vector<std::string> lines;
    Engine::ConsoleSink previous;

    ConsoleLines() {
        previous = Engine::Console::SetSink([this](Engine::LogType type, const std::string& text) {
            lines.push_back(std::string(Engine::LogTypeName(type)) + ": " + text);
        });
    }
    ~ConsoleLines() { Engine::Console::SetSink(previous); }
    ConsoleLines(const ConsoleLines&) = delete;
    ConsoleLines& operator=(const ConsoleLines&) = delete;
};

}  // namespace Tamsel::Testing
