// What the channel tests share: an engine stepped at 30 frames per second with real sleeps, a
// loopback gateway whose certificate the web layer trusts, the log lines as the host would
// receive them (level, tag, text), and the order in which broadcasts, toasts and handlers ran.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "core/log/UnityLogHelper.h"
#include "core/singleton/CoroutineHelper.h"
#include "net/HttpTarsHooks.h"
#include "platform/engine/Engine.h"
#include "platform/web/WebClient.h"
#include "tests/events/ConsoleCapture.h"
#include "tests/support/FrameSteps.h"
#include "tests/support/LoopbackGateway.h"

namespace Tamsel::Testing {

struct LogLine {
    int level;
    std::string tag;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

inline std::string UniqueFolder(const std::string& stem) {
    static int next = 0;
    return (std::filesystem::temp_directory_path() /
            (stem + "-" + std::to_string(::getpid()) + "-" + std::to_string(next++)))
        .string();
}

class NetFixture : public ::testing::Test {
protected:
    NetFixture() {
        Common::UnityLogHelper::ResetForTesting();
        Common::UnityLogHelper::nativeLogCallback = [this](int level, const std::string& tag, const std::string& text) {
            logs.push_back({level, tag, text});
        };
        HttpTarsHooks::showTopToast = [this](const std::string& title) { events.push_back("toast " + title); };
    }
    ~NetFixture() override {
        Web::WebClient::Instance().AbortAll();
        Web::WebClient::Instance().SetCaFile("");
        Common::UnityLogHelper::ResetForTesting();
        HttpTarsHooks::ResetForTesting();
        std::filesystem::remove_all(std::filesystem::path(gateway.certificate().certFile).parent_path());
    }

    // Starts the gateway and trusts its certificate.
    void StartGateway() {
        gateway.Start();
        Web::WebClient::Instance().SetCaFile(gateway.certificate().certFile);
    }

    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
        return Testing::StepUntil(engine, done, maxFrames);
    }
    // Frames with real sleeps, for waits in which nothing is expected to happen.
    void StepFrames(int frames) {
        StepUntil([] { return false; }, frames);
    }

    int CountLogs(const LogLine& line) const { return static_cast<int>(std::count(logs.begin(), logs.end(), line)); }
    // The lines at a level and tag, in order.
    std::vector<std::string> LogsAt(int level, const std::string& tag) const {
        std::vector<std::string> out;
        for (const auto& l : logs) {
            if (l.level == level && l.tag == tag) out.push_back(l.text);
        }
        return out;
    }

    Engine::Engine engine;
    ConsoleCapture console;  // keeps the console quiet and readable
    LoopbackGateway gateway{UniqueFolder("tamsel-net-test")};
    std::vector<LogLine> logs;
    std::vector<std::string> events;
};

}  // namespace Tamsel::Testing
