// The parts of the headless host's demo run. Each registers itself at namespace scope:
//
//   static const DemoStep kTimers{"timers", 30, [](DemoContext& ctx) { ... }};
//
// Steps run in order of `order` before the frame loop starts; what they set up (components,
// routines, timers, loads) then runs frame by frame.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace Tamsel::Host {

struct DemoContext {
    std::ostream& out;                              // what the host prints
    std::string contentDir;                         // a scratch folder for content the demo builds
    bool jvm = false;                               // the host app's objects live in a JVM (tamsel-host --jvm)
    std::string renderPng;                          // where the last rendered frame goes
    std::string avatarPng = {};                     // where the avatar rig's picture goes
    std::string avatarShape = {};                   // the body shape it draws (exchange-map JSON); empty: the demo's
    std::vector<std::function<void()>> atEnd = {};  // run after the frame loop, in order
    // The loopback gateway's address, once the gateway step has started it; the host app
    // names it in its scene configurations.
    std::string gatewayUrl = {};
    // The String arguments of the host app's calls of a method so far, as the host received
    // them; set by the host bridge step.
    std::function<std::vector<std::string>(const std::string& method)> hostStrings = {};
    // Calls the module's listener as the host app does, with one String argument, on the
    // calling thread; set by the host bridge step for the in-process host.
    std::function<void(const std::string& method, const std::string& text)> callListener = {};
    // A capture file (tamsel-host --capture FILE): one detector frame a line.
    std::string captureFile = {};
    // The host app calls the module's listener with one String argument, from a thread of its
    // own; set by the host bridge step.
    std::function<void(const std::string& method, const std::string& text)> callBack = {};
    // The start-up's inputs: the content tree (packaged/ and remote/; empty: the demo's), the
    // scene the host names once it has completed, and a step made to fail once (--fail).
    std::string startupContent = {};
    std::string scene = "homepage";
    std::string failStep = {};
    // While one of these says so, the frame loop runs on past --seconds (up to a limit).
    std::vector<std::function<bool()>> busy = {};
    int exitCode = 0;  // the program's exit code
    // The reference room (tamsel-host --room) and the engine's random seed (--seed N; none:
    // from the clock).
    bool room = false;
    std::optional<unsigned> seed = {};
};

struct DemoStepInfo {
    std::string name;
    int order;
    std::function<void(DemoContext&)> setup;
};

std::vector<DemoStepInfo>& DemoSteps();

struct DemoStep {
    DemoStep(std::string name, int order, std::function<void(DemoContext&)> setup) {
        DemoSteps().push_back({std::move(name), order, std::move(setup)});
    }
};

}  // namespace Tamsel::Host
