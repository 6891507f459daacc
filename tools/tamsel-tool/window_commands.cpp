// tamsel-tool window: shows a packaged window template with the UI components of its side
// file as the window framework makes it (inactive until the window shows it).
#include <iostream>

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/resources/Resources.h"
#include "shell/windows/WindowTree.h"
#include "shell/windows/WindowUiComponents.h"
#include "tools/tamsel-tool/ToolCommand.h"

namespace {

int RunWindow(const std::vector<std::string>& args) {
    if (args.size() != 4 || args[0] != "tree" || args[1] != "--resources") {
        std::cerr << "usage: tamsel-tool window tree --resources DIR PATH\n";
        return 2;
    }
    Tamsel::Engine::Engine engine;
    std::string console;
    const auto previous =
        Tamsel::Engine::Console::SetSink([&](Tamsel::Engine::LogType, const std::string& text) { console = text; });
    Tamsel::Resources::SetFolder(args[2]);
    std::string error;
    auto instance = Tamsel::WindowUiComponents::InstantiatePackaged(args[3], error);
    Tamsel::Engine::Console::SetSink(previous);
    if (!instance) {
        if (error.empty()) error = console.empty() ? "no template " + args[3] + " in " + args[2] : console;
        std::cerr << "tamsel-tool window tree: " << error << "\n";
        return 1;
    }
    Tamsel::WriteUiTree(std::cout, *instance);
    return 0;
}

const tamsel::tool::ToolCommand kWindow{
    "window", "window tree --resources DIR PATH  a packaged window template with its UI components", RunWindow};

}  // namespace
