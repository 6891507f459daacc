// tamsel-host: a headless host app. It starts the engine, prints the engine console, lets each
// demo step set up its part and runs the frame loop at 30 frames per second for a few seconds.
// Once the host bridge step has made the network manager, log lines and engine exceptions reach
// the host app as its onUnityLog calls.
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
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

constexpr const char* kUsage =
    "usage: tamsel-host [--seconds N] [--fast] [--jvm] [--render-png FILE] [--avatar-png FILE] [--shape JSON]\n"
    "  (--name=value works as well)\n"
    "  --seconds N        run the frame loop for N seconds (default 3; a number from 0 to 86400)\n"
    "  --fast             step frames without waiting for the real clock\n"
    "  --jvm              answer the host calls from the Java test host in a JVM\n"
    "  --render-png FILE  write the last frame there (default: demo-frame.png in the build tree)\n"
    "  --avatar-png FILE  write the avatar rig's picture there (default: demo-avatar.png in the build tree)\n"
    "  --shape JSON       the body shape it draws, as {\"10\":[1.3,1.3,1.3],...} (region: factors)\n"
    "  -h, --help         show this text\n";

struct Options {
    double seconds = 3;
    bool fast = false;
    bool jvm = false;
    std::string renderPng;
    std::string avatarPng;
    std::string avatarShape;
};

// The seconds as a plain decimal number in range, or nothing.
std::optional<double> ParseSeconds(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || !(value >= 0 && value <= 86400)) return std::nullopt;
    return value;
}

// Fills `options` from the arguments; prints the one line of a usage error and returns its
// exit code (2), 0 after printing the help, or -1 to go on.
int ParseArguments(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::optional<std::string> value;
        if (const size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
        }
        const bool flag = arg == "--fast" || arg == "--jvm";
        const bool takesValue =
            arg == "--seconds" || arg == "--render-png" || arg == "--avatar-png" || arg == "--shape";
        if (arg == "-h" || arg == "--help") {
            std::cout << kUsage;
            return 0;
        }
        if (takesValue) {
            if (!value && i + 1 < argc) value = argv[++i];
            if (!value) {
                std::cerr << "tamsel-host: " << arg << " needs a value (" << arg
                          << (arg == "--seconds" ? " N"
                              : arg == "--shape" ? " JSON"
                                                 : " FILE")
                          << ")\n";
                return 2;
            }
            if (arg != "--seconds") {
                (arg == "--render-png"   ? options.renderPng
                 : arg == "--avatar-png" ? options.avatarPng
                                         : options.avatarShape) = *value;
                continue;
            }
            const auto seconds = ParseSeconds(*value);
            if (!seconds) {
                std::cerr << "tamsel-host: --seconds " << *value << ": not a number of seconds from 0 to 86400\n";
                return 2;
            }
            options.seconds = *seconds;
        } else if (flag && value) {
            std::cerr << "tamsel-host: " << arg << " takes no value\n";
            return 2;
        } else if (flag) {
            (arg == "--fast" ? options.fast : options.jvm) = true;
        } else if (arg.rfind("-", 0) == 0) {
            std::cerr << "tamsel-host: unknown option " << argv[i] << " (tamsel-host --help lists them)\n";
            return 2;
        } else {
            std::cerr << "tamsel-host: unexpected argument " << arg << " (tamsel-host --help lists the options)\n";
            return 2;
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    // The build tree holds the program in bin/; the frame goes beside bin/ unless asked for elsewhere.
    const auto buildTree = std::filesystem::absolute(argv[0]).parent_path().parent_path();
    options.renderPng = (buildTree / "demo-frame.png").string();
    options.avatarPng = (buildTree / "demo-avatar.png").string();
    if (const int code = ParseArguments(argc, argv, options); code >= 0) return code;
    const double seconds = options.seconds;
    const bool fast = options.fast;
    const bool jvm = options.jvm;
    const std::string renderPng = options.renderPng;
    const std::string avatarPng = options.avatarPng;
    const std::string avatarShape = options.avatarShape;

    Engine::Engine engine;
    engine.set_targetFrameRate(30);
    Engine::Console::SetSink([](Engine::LogType type, const std::string& text) {
        std::cout << "console " << Engine::LogTypeName(type) << ": " << text << "\n";
    });

    const auto scratch = std::filesystem::temp_directory_path() / "tamsel-host";
    std::filesystem::create_directories(scratch);
    Tamsel::Host::DemoContext context{std::cout, scratch.string(), jvm, renderPng};
    context.avatarPng = avatarPng;
    context.avatarShape = avatarShape;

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
