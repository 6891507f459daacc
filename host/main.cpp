// tamsel-host: a headless host app. It starts the engine, prints the engine console, lets each
// demo step set up its part and runs the frame loop at 30 frames per second for a few seconds.
// Once the host bridge step has made the network manager, log lines and engine exceptions reach
// the host app as its onUnityLog calls.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "host/DemoStep.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"

namespace Tamsel::Host {
std::vector<DemoStepInfo>& DemoSteps() {
    static std::vector<DemoStepInfo> steps;
    return steps;
}
}  // namespace Tamsel::Host

namespace {

namespace Engine = Tamsel::Engine;

void Usage() {
    std::cout << "usage: tamsel-host [--seconds N] [--fast] [--jvm] [--render-png FILE]\n"
                 "  --seconds N        run the frame loop for N seconds (default 3)\n"
                 "  --fast             step frames without waiting for the real clock\n"
                 "  --jvm              answer the host calls from the Java test host in a JVM\n"
                 "  --render-png FILE  write the last frame there (default: demo-frame.png in the build tree)\n";
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 3;
    bool fast = false;
    bool jvm = false;
    // The build tree holds the program in bin/; the frame goes beside bin/ unless asked for elsewhere.
    std::string renderPng =
        (std::filesystem::absolute(argv[0]).parent_path().parent_path() / "demo-frame.png").string();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (arg == "--fast") {
            fast = true;
        } else if (arg == "--jvm") {
            jvm = true;
        } else if (arg == "--render-png" && i + 1 < argc) {
            renderPng = argv[++i];
        } else {
            Usage();
            return arg == "--help" ? 0 : 2;
        }
    }

    Engine::Engine engine;
    engine.set_targetFrameRate(30);
    Engine::Console::SetSink([](Engine::LogType type, const std::string& text) {
        std::cout << "console " << Engine::LogTypeName(type) << ": " << text << "\n";
    });

    const auto scratch = std::filesystem::temp_directory_path() / "tamsel-host";
    std::filesystem::create_directories(scratch);
    Tamsel::Host::DemoContext context{std::cout, scratch.string(), jvm, renderPng};

    auto steps = Tamsel::Host::DemoSteps();
    std::stable_sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
    for (const auto& step : steps) {
        std::cout << "== " << step.name << "\n";
        step.setup(context);
    }

    std::cout << "== frame loop: " << seconds << " s at " << engine.targetFrameRate() << " fps\n";
    int frames = 0;
    if (fast) {
        const int count = static_cast<int>(seconds * engine.targetFrameRate());
        for (; frames < count && !engine.quitRequested(); ++frames) engine.Step(1.0f / engine.targetFrameRate());
    } else {
        frames = engine.Run(seconds);
    }
    for (const auto& finish : context.atEnd) finish();
    std::cout << "== done: " << frames << " frames, game time " << engine.time().time << " s\n";
    return 0;
}
