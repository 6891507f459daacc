// tamsel-tool anim: state-name hashes, animator controllers and capture frames as the module
// reads them, JSON on standard output.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "avatar/capture/AnimationDriverInfo.h"
#include "avatar/capture/SyntheticCapture.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/HumanoidBone.h"
#include "platform/anim/StateHash.h"
#include "tools/tamsel-tool/ToolCommand.h"
#include "tools/tamsel-tool/ToolInput.h"

namespace {

using nlohmann::ordered_json;
namespace Engine = Tamsel::Engine;

// The first line has no indent or program name because the usage error puts "usage: tamsel-tool "
// before it.
constexpr const char* kAnimUsage =
    "anim hash NAME...        the state-name hash of each name (CRC-32 as a signed int)\n"
    "  anim controller FILE|-   a .controller's layers and states with their hashes, and its humanoid map\n"
    "  anim frame FILE|-        a capture frame as the module reads it\n"
    "  anim synthetic N         N made-up capture frames, one a line (the demo's capture file)";

int Fail(const std::string& message) { return tamsel::tool::ToolError("anim", message); }

int Controller(const std::string& text) {
    Engine::AnimatorControllerDesc desc;
    std::string error;
    if (!Engine::AnimatorControllerDesc::Parse(text, desc, error)) return Fail(error);
    ordered_json layers = ordered_json::array();
    for (const auto& layer : desc.layers) {
        ordered_json states = ordered_json::array();
        for (const auto& state : layer.states) {
            ordered_json s = {{"name", state.name},
                              {"shortNameHash", Engine::StringToHash(state.name)},
                              {"fullPathHash", Engine::StringToHash(layer.name + "." + state.name)},
                              {"speed", state.speed},
                              {"loop", state.loop}};
            // A state without a clip gets no "clip" member at all, not a null.
            if (state.clip) s["clip"] = {{"model", state.clip->model}, {"name", state.clip->name}};
            states.push_back(s);
        }
        layers.push_back(
            {{"name", layer.name},
             {"weight", layer.weight},
             {"defaultState",
              layer.defaultState.empty() && !layer.states.empty() ? layer.states.front().name : layer.defaultState},
             {"states", states}});
    }
    ordered_json humanoid = ordered_json::object();
    for (int bone = 0; bone < Engine::kHumanoidBoneCount; ++bone) {
        const auto& name = desc.humanoid[static_cast<size_t>(bone)];
        // Bones the controller does not map are left out, so an empty "humanoid" object means that
        // none is mapped.
        if (!name.empty()) humanoid[std::string(Engine::HumanoidBoneName(bone))] = name;
    }
    std::cout << ordered_json{{"name", desc.name}, {"layers", layers}, {"humanoid", humanoid}}.dump(2) << "\n";
    return 0;
}

int Frame(const std::string& text) {
    Tamsel::AnimationDriverInfo frame;
    std::string error;
    if (!Tamsel::AnimationDriverInfo::Read(text, frame, error)) return Fail(error);
    // Prints the parsed frame and not the input text, so the output shows what the reader took
    // from it.
    std::cout << frame.ToJson() << "\n";
    return 0;
}

int RunAnim(const std::vector<std::string>& args) {
    // Comes before the check for exactly two arguments because it takes any number of names.
    // Without a name it falls through to the usage error.
    if (args.size() >= 2 && args[0] == "hash") {
        for (size_t i = 1; i < args.size(); ++i) std::cout << Engine::StringToHash(args[i]) << "\n";
        return 0;
    }
    // Handled before the input is read, as its argument is a count and not a path.
    if (args.size() == 2 && args[0] == "synthetic") {
        const int frames = std::atoi(args[1].c_str());
        // atoi gives 0 for text that is no number, so "abc" is refused here too.
        if (frames < 1 || frames > 100000) return Fail("the frame count must be 1 to 100000");
        std::cout << Tamsel::SyntheticCaptureLines(frames);
        return 0;
    }
    if (args.size() != 2 || (args[0] != "controller" && args[0] != "frame")) {
        return Fail(std::string("usage: tamsel-tool ") + kAnimUsage);
    }
    std::string text;
    if (!tamsel::tool::ReadInput(args[1], text)) return Fail("cannot read " + args[1]);
    return args[0] == "controller" ? Controller(text) : Frame(text);
}

// The constructor adds the group to the registry during static initialisation; kAnimUsage is
// constexpr and so already set by then. With no help function given, the usage text serves for
// --help.
const tamsel::tool::ToolCommand kAnim{"anim", kAnimUsage, RunAnim};

}  // namespace
