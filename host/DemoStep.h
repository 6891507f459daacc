// The parts of the headless host's demo run. Each registers itself at namespace scope:
//
//   static const DemoStep kTimers{"timers", 30, [](DemoContext& ctx) { ... }};
//
// Steps run in order of `order` before the frame loop starts; what they set up (components,
// routines, timers, loads) then runs frame by frame.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace Tamsel::Host {

struct DemoContext {
    std::ostream& out;       // what the host prints
    std::string contentDir;  // a scratch folder for content the demo builds
    bool jvm = false;        // the host app's objects live in a JVM (tamsel-host --jvm)
    std::string renderPng;   // where the last rendered frame goes
    std::string avatarPng = {};                     // where the avatar rig's picture goes
    std::string avatarShape = {};                   // the body shape it draws (exchange-map JSON); empty: the demo's
    std::vector<std::function<void()>> atEnd = {};  // run after the frame loop, in order
    // The loopback gateway's address, once the gateway step has started it; the host app
    // names it in its scene configurations.
    std::string gatewayUrl = {};
    // The String arguments of the host app's calls of a method so far, as the host received
    // them; set by the host bridge step.
    std::function<std::vector<std::string>(const std::string& method)> hostStrings = {};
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
