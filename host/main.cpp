// tamsel-host: a headless host app. It starts the engine, prints the engine console, lets each
// demo step set up its part and runs the frame loop at 30 frames per second for a few seconds.
// Once the host bridge step has made the network manager, log lines and engine exceptions reach
// the host app as its onUnityLog calls.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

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
    std::cout
        << "usage: tamsel-host [--seconds N] [--fast] [--jvm] [--render-png FILE] [--avatar-png FILE] [--shape JSON]\n"
           "                   [--capture FILE] [--content DIR] [--scene NAME] [--fail STEP]\n"
           "  --seconds N        run the frame loop for N seconds (default 3; longer while the start-up runs)\n"
           "  --fast             step frames without waiting for the real clock\n"
           "  --jvm              answer the host calls from the Java test host in a JVM\n"
           "  --render-png FILE  write the last frame there (default: demo-frame.png in the build tree)\n"
           "  --avatar-png FILE  write the avatar rig's picture there (default: demo-avatar.png in the build tree)\n"
           "  --shape JSON       the body shape it draws, as {\"10\":[1.3,1.3,1.3],...} (region: factors)\n"
           "  --capture FILE     drive an avatar from the capture frames of FILE, one a line\n";
           "  --content DIR      start up on DIR/packaged and DIR/remote (default: the demo content)\n"
           "  --scene NAME       the scene the host names after the start-up (default homepage; \"\" none)\n"
           "  --fail STEP        make network, catalog, download or script fail once, then retry\n";
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 3;
    bool fast = false;
    bool jvm = false;
    std::string captureFile;
    std::string startupContent;
    std::string scene = "homepage";
    std::string failStep;
    // The build tree holds the program in bin/; the frame goes beside bin/ unless asked for elsewhere.
    const auto buildTree = std::filesystem::absolute(argv[0]).parent_path().parent_path();
    std::string renderPng = (buildTree / "demo-frame.png").string();
    std::string avatarPng = (buildTree / "demo-avatar.png").string();
    std::string avatarShape;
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
        } else if (arg == "--content" && i + 1 < argc) {
            startupContent = std::filesystem::absolute(argv[++i]).string();
        } else if (arg == "--scene" && i + 1 < argc) {
            scene = argv[++i];
        } else if (arg == "--fail" && i + 1 < argc) {
            failStep = argv[++i];
        } else if (arg == "--avatar-png" && i + 1 < argc) {
            avatarPng = argv[++i];
        } else if (arg == "--shape" && i + 1 < argc) {
            avatarShape = argv[++i];
        } else if (arg == "--capture" && i + 1 < argc) {
            captureFile = argv[++i];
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
    context.startupContent = startupContent;
    context.scene = scene;
    context.failStep = failStep;
    context.avatarPng = avatarPng;
    context.avatarShape = avatarShape;
    context.captureFile = captureFile;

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
    // A step still under way (the start-up waits on its servers) gets more frames, up to 40 s.
    const auto busy = [&context] {
        return std::any_of(context.busy.begin(), context.busy.end(), [](const auto& f) { return f(); });
    };
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (busy() && !engine.quitRequested() && std::chrono::steady_clock::now() < limit) {
        if (fast) {
            engine.Step(1.0f / engine.targetFrameRate());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++frames;
        } else {
            frames += engine.Run(0.25);
        }
    }
    for (const auto& finish : context.atEnd) finish();
    std::cout << "== done: " << frames << " frames, game time " << engine.time().time << " s, exit " << context.exitCode
              << "\n";
    return context.exitCode;
}
