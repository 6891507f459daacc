// Collects what the engine console receives during a test.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Console.h"

namespace Tamsel::Testing {

// Takes over the console sink for as long as it lives and stores each line with its level in order
// of arrival, so a test can count lines or read them directly.
class ConsoleCapture {
public:
    ConsoleCapture() {
        // The lambda captures this, so the object must stay at one address until the destructor
        // resets the console.
        Tamsel::Engine::Console::SetSink([this](Tamsel::Engine::LogType type, const std::string& text) {
            lines.emplace_back(type, text);
        });
    }
    ~ConsoleCapture() { Tamsel::Engine::Console::Reset(); }

    int Count(Tamsel::Engine::LogType type, const std::string& text) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), std::make_pair(type, text)));
    }
    int CountOf(Tamsel::Engine::LogType type) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.first == type; }));
    }

    std::vector<std::pair<Tamsel::Engine::LogType, std::string>> lines;
};

}  // namespace Tamsel::Testing
