// tamsel-tool rig: the demo avatar's rig, dressed, shaped from a body-shape exchange map in
// its JSON form, and what the rig then reports: its skeleton summary and its exported map.
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "avatar/rig/BodyShapeJson.h"
#include "avatar/rigdemo/DemoAvatar.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "tools/tamsel-tool/ToolCommand.h"
#include "tools/tamsel-tool/ToolInput.h"

namespace {

constexpr const char* kUsage =
    "rig shape FILE|-   dress the demo avatar, shape it from an exchange map ({\"10\":[1.3,1.3,1.3],...}) and\n"
    "                         print its summary and exported map as JSON; the rig's error lines go to stderr";

int Usage() {
    std::cerr << "usage: tamsel-tool " << kUsage << "\n";
    return 2;
}

int Shape(const std::string& path) {
    std::string text;
    if (!tamsel::tool::ReadInput(path, text)) return tamsel::tool::ToolError("rig", "cannot read " + path);
    auto shape = Tamsel::BodyShapeFromJson(text);
    if (!shape) return tamsel::tool::ToolError("rig", shape.error);
    Tamsel::Engine::Engine engine;
    // What the rig logs (entries it skips) is no part of the answer.
    Tamsel::Engine::Console::SetSink(
        [](Tamsel::Engine::LogType, const std::string& line) { std::cerr << line << "\n"; });
    auto avatar = Tamsel::RigDemo::MakeAvatar("Avatar");
    Tamsel::RigDemo::Dress(avatar);
    avatar.rig->ImportScaleData(&shape.value);
    engine.Step(1.0f / 30.0f);
    nlohmann::ordered_json out;
    out["summary"] = Tamsel::RigDemo::Summary(*avatar.rig);
    out["shape"] = nlohmann::ordered_json::parse(Tamsel::BodyShapeToJson(avatar.rig->ExportScaleData()));
    std::cout << out.dump() << "\n";
    Tamsel::Engine::Console::Reset();
    return 0;
}

int RunRig(const std::vector<std::string>& args) {
    if (args.size() == 2 && args[0] == "shape") return Shape(args[1]);
    return Usage();
}

const tamsel::tool::ToolCommand kRig{"rig", kUsage, RunRig};

}  // namespace
