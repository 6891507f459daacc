// tamsel-host: a headless host app. It starts the engine, prints the engine console, lets each
// demo step set up its part and runs the frame loop at 30 frames per second for a few seconds.
// Once the host bridge step has made the network manager, log lines and engine exceptions reach
// the host app as its onUnityLog calls.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "host/DemoStep.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"

namespace Tamsel::Host {
// Turns the command line into Options, copies them into one DemoContext and passes that context to
// the registered steps in ascending order. The steps answer through the same context: a predicate
// in busy keeps frames coming, a closure in atEnd runs after the last frame, and exitCode becomes
// the program's result. The list is a function-local static, so it exists at the first call, even
// one made while another source file's static objects are being constructed.
std::vector<DemoStepInfo>& DemoSteps() {
    static std::vector<DemoStepInfo> steps;
    return steps;
}
}  // namespace Tamsel::Host

namespace {

namespace Engine = Tamsel::Engine;

constexpr const char* kUsage =
    "usage: tamsel-host [--seconds N] [--fast] [--jvm] [--render-png FILE] [--avatar-png FILE] [--shape JSON]\n"
    "                   [--capture FILE] [--content DIR] [--scene NAME] [--fail STEP] [--room] [--seed N]\n"
    "  (--name=value works as well)\n"
    "  --seconds N        run the frame loop for N seconds (default 3, longer while the start-up runs;\n"
    "                     a number from 0 to 86400)\n"
    "  --fast             step frames without waiting for the real clock\n"
    "  --jvm              answer the host calls from the Java test host in a JVM\n"
    "  --render-png FILE  write the last frame there (default: demo-frame.png in the build tree)\n"
    "  --avatar-png FILE  write the avatar rig's picture there (default: demo-avatar.png in the build tree)\n"
    "  --shape JSON       the body shape it draws, as {\"10\":[1.3,1.3,1.3],...} (region: factors)\n"
    "  --capture FILE     drive an avatar from the capture frames of FILE, one a line\n"
    "  --content DIR      start up on DIR/packaged and DIR/remote (default: the demo content)\n"
    "  --scene NAME       the scene the host names after the start-up (default homepage; \"\" none)\n"
    "  --fail STEP        make network, catalog, download or script fail once, then retry\n"
    "  --room             load the reference room after the start-up and play its room requests\n"
    "  --seed N           seed the engine's random source with N (0 to 4294967295; default: the clock)\n"
    "  -h, --help         show this text\n";

// An option missing from the command line keeps the value it has here, except that main fills the
// two picture paths before parsing.
struct Options {
    double seconds = 3;
    bool fast = false;
    bool jvm = false;
    std::string renderPng;
    std::string avatarPng;
    std::string avatarShape;
    std::string captureFile;
    std::string startupContent;
    std::string scene = "homepage";
    std::string failStep;
    bool room = false;
    // Optional, so that --seed 0 stays distinct from no seed at all.
    std::optional<unsigned> seed;
};

// The seconds as a plain decimal number in range, or nothing.
std::optional<double> ParseSeconds(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The end check refuses trailing text such as "3s". from_chars also reads "nan", and the
    // negated range test refuses it, since every comparison with NaN is false.
    if (text.empty() || ec != std::errc() || ptr != end || !(value >= 0 && value <= 86400)) return std::nullopt;
    return value;
}

// A seed as plain decimal digits in the range of an unsigned 32-bit number, or nothing.
std::optional<unsigned> ParseSeed(const std::string& text) {
    uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // A minus sign is no match for an unsigned type, 4294967296 yields a range error, and "12x"
    // stops before the end of the text.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// The options that take a text value: the field each fills and the value's name in messages.
struct TextOption {
    const char* name;
    // A pointer to member, so one assignment in ParseArguments serves every row of the table.
    std::string Options::*field;
    const char* valueName;
};
constexpr TextOption kTextOptions[] = {
    {"--render-png", &Options::renderPng, "FILE"},  {"--avatar-png", &Options::avatarPng, "FILE"},
    {"--shape", &Options::avatarShape, "JSON"},     {"--capture", &Options::captureFile, "FILE"},
    {"--content", &Options::startupContent, "DIR"}, {"--scene", &Options::scene, "NAME"},
    {"--fail", &Options::failStep, "STEP"},
};

// Fills `options` from the arguments; prints the one line of a usage error and returns its
// exit code (2), 0 after printing the help, or -1 to go on.
int ParseArguments(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::optional<std::string> value;
        // Splits at the first equals sign only, so a value may contain more of them: "--seed=5"
        // becomes "--seed" and "5". The value is copied before the name is cut; afterwards its
        // position would lie past the end of the string.
        if (const size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
        }
        const bool flag = arg == "--fast" || arg == "--jvm" || arg == "--room";
        const auto text = std::find_if(std::begin(kTextOptions), std::end(kTextOptions),
                                       [&arg](const TextOption& o) { return arg == o.name; });
        const bool takesValue = arg == "--seconds" || arg == "--seed" || text != std::end(kTextOptions);
        if (arg == "-h" || arg == "--help") {
            std::cout << kUsage;
            return 0;
        }
        if (takesValue) {
            // The next argument is taken whatever it looks like, so "--seconds -1" reaches the
            // range check. An empty value after an equals sign counts as given and consumes
            // nothing further.
            if (!value && i + 1 < argc) value = argv[++i];
            if (!value) {
                std::cerr << "tamsel-host: " << arg << " needs a value (" << arg << " "
                          << (text != std::end(kTextOptions) ? text->valueName : "N") << ")\n";
                return 2;
            }
            if (text != std::end(kTextOptions)) {
                // Text is stored unchecked, and a repeated option overwrites the earlier value.
                // The start-up step itself checks the name given to --fail.
                options.*(text->field) = *value;
                continue;
            }
            if (arg == "--seed") {
                const auto seed = ParseSeed(*value);
                if (!seed) {
                    std::cerr << "tamsel-host: --seed " << *value << ": not a whole number from 0 to 4294967295\n";
                    return 2;
                }
                options.seed = *seed;
                continue;
            }
            // Only --seconds is left here, as the text options and --seed have already moved on to
            // the next argument.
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
            (arg == "--fast" ? options.fast : arg == "--jvm" ? options.jvm : options.room) = true;
        } else if (arg.rfind("-", 0) == 0) {
            // Prints the argument as typed, including any "=value" that was split off above.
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
    // Set before parsing so that an option can replace them. A program at /b/bin/tamsel-host gives
    // /b/demo-frame.png.
    options.renderPng = (buildTree / "demo-frame.png").string();
    options.avatarPng = (buildTree / "demo-avatar.png").string();
    // Help and usage errors leave here, before an engine exists or a step has run.
    if (const int code = ParseArguments(argc, argv, options); code >= 0) return code;
    if (!options.startupContent.empty())
        options.startupContent = std::filesystem::absolute(options.startupContent).string();
    const double seconds = options.seconds;
    const bool fast = options.fast;
    const bool jvm = options.jvm;
    const std::string renderPng = options.renderPng;
    const std::string avatarPng = options.avatarPng;
    const std::string avatarShape = options.avatarShape;
    const std::string captureFile = options.captureFile;
    const std::string startupContent = options.startupContent;
    const std::string scene = options.scene;
    const std::string failStep = options.failStep;

    // Made before the steps, whose setup calls Engine::Current(), and declared before the context,
    // so it is destroyed after the closures the context holds.
    Engine::Engine engine;
    engine.set_targetFrameRate(30);
    Engine::Console::SetSink([](Engine::LogType type, const std::string& text) {
        std::cout << "console " << Engine::LogTypeName(type) << ": " << text << "\n";
    });

    const auto scratch = std::filesystem::temp_directory_path() / "tamsel-host";
    std::filesystem::create_directories(scratch);
    // Steps keep references to this object in their frame hooks, so it has to outlive the last
    // frame.
    Tamsel::Host::DemoContext context{std::cout, scratch.string(), jvm, renderPng};
    context.startupContent = startupContent;
    context.scene = scene;
    context.failStep = failStep;
    context.avatarPng = avatarPng;
    context.avatarShape = avatarShape;
    context.captureFile = captureFile;
    context.room = options.room;
    context.seed = options.seed;

    auto steps = Tamsel::Host::DemoSteps();
    // The start-up step (26) thus prepares its server and packaged folder before the windows step
    // (80) activates AppManager. Steps with equal numbers keep their order in the list.
    std::stable_sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
    for (const auto& step : steps) {
        std::cout << "== " << step.name << "\n";
        step.setup(context);
    }

    std::cout << "== frame loop: " << seconds << " s at " << engine.targetFrameRate() << " fps\n";
    int frames = 0;
    if (fast) {
        // The fraction is dropped: 3 s at 30 fps gives 90 steps, 0.05 s gives one.
        const int count = static_cast<int>(seconds * engine.targetFrameRate());
        for (; frames < count && !engine.quitRequested(); ++frames) engine.Step(1.0f / engine.targetFrameRate());
    } else {
        frames = engine.Run(seconds);
    }
    // A step still under way (the start-up waits on its servers) gets more frames, up to 40 s.
    const auto busy = [&context] {
        // False for an empty list, so without a waiting step the extra loop is skipped.
        return std::any_of(context.busy.begin(), context.busy.end(), [](const auto& f) { return f(); });
    };
    // Real time, counted from the end of the main loop, with --fast too.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (busy() && !engine.quitRequested() && std::chrono::steady_clock::now() < limit) {
        if (fast) {
            engine.Step(1.0f / engine.targetFrameRate());
            // The content server works on its own thread in real time; without the pause, fast
            // frames would race ahead of it.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++frames;
        } else {
            // Short slices let the busy, quit and time checks run again every quarter second.
            frames += engine.Run(0.25);
        }
    }
    // Runs before the summary because a closure may still change exitCode: the start-up's reports
    // a failure if it has not finished. That closure also frees the object its frame hook uses, so
    // no frame may follow.
    for (const auto& finish : context.atEnd) finish();
    std::cout << "== done: " << frames << " frames, game time " << engine.time().time << " s, exit " << context.exitCode
              << "\n";
    return context.exitCode;
}
