// Registry of tamsel-tool's command groups ("tars", "tea", "content", ...).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tamsel::tool {

// A command group gets the arguments after its own name and returns the exit code.
using CommandMain = std::function<int(const std::vector<std::string>& args)>;
// The help text of one command of the group, or empty for the group's whole usage.
using CommandHelp = std::function<std::string(const std::string& command)>;

struct CommandGroup {
    std::string name;
    std::string usage;  // one or more lines shown by `tamsel-tool help`
    CommandMain run;
    CommandHelp help;  // may be empty: `GROUP COMMAND --help` then shows the usage
};

std::vector<CommandGroup>& CommandGroups();

// "--help" or "-h".
inline bool IsHelpFlag(const std::string& arg) { return arg == "--help" || arg == "-h"; }

// Define one at namespace scope in a command file:
//   static const ToolCommand kTea{"tea", "tea encrypt --key KEY ...", RunTea};
struct ToolCommand {
    ToolCommand(std::string name, std::string usage, CommandMain run, CommandHelp help = {}) {
        CommandGroups().push_back({std::move(name), std::move(usage), std::move(run), std::move(help)});
    }
};

}  // namespace tamsel::tool
