// The console written from several threads at once, while the main thread subscribes and
// unsubscribes: every line reaches the sink whole, once. Runs under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Console.h"

namespace Tamsel::Engine {
namespace {

TEST(ConsoleThreads, LinesFromManyThreadsReachTheSinkOnceEach) {
    std::vector<std::string> lines;  // the sink takes one line at a time
    Console::SetSink([&](LogType, const std::string& text) { lines.push_back(text); });
    std::atomic<int> notified{0};
    constexpr int kThreads = 4;
    constexpr int kLines = 500;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                Console::LogWarning("thread " + std::to_string(t) + " line " + std::to_string(i));
        });
    }
    for (int i = 0; i < 200; ++i) {
        const int id = Console::Subscribe([&](const std::string&, const std::string&, LogType) { ++notified; });
        Console::Unsubscribe(id);
    }
    for (auto& w : writers) w.join();
    Console::Reset();
    ASSERT_EQ(lines.size(), size_t{kThreads * kLines});
    std::vector<int> next(kThreads, 0);
    for (const auto& line : lines) {
        const int t = line[7] - '0';
        ASSERT_EQ(line, "thread " + std::to_string(t) + " line " + std::to_string(next[t]++)) << "in order per thread";
    }
    EXPECT_LE(notified.load(), kThreads * kLines);
}

}  // namespace
}  // namespace Tamsel::Engine
