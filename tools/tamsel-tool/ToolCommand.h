// Registry of tamsel-tool's command groups ("tars", "tea", "content", ...).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tamsel::tool {

// A command group gets the arguments after its own name and returns the exit code.
using CommandMain = std::function<int(const std::vector<std::string>& args)>;

struct CommandGroup {
    std::string name;
    std::string usage;  // one or more lines shown by `tamsel-tool help`
    CommandMain run;
};

std::vector<CommandGroup>& CommandGroups();

// Define one at namespace scope in a command file:
//   static const ToolCommand kTea{"tea", "tea encrypt --key KEY ...", RunTea};
struct ToolCommand {
    ToolCommand(std::string name, std::string usage, CommandMain run) {
        CommandGroups().push_back({std::move(name), std::move(usage), std::move(run)});
    }
};

}  // namespace tamsel::tool
