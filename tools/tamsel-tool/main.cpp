// tamsel-tool: inspects and produces the module's data formats for developers and tests.
#include <iostream>

#include "tools/tamsel-tool/ToolCommand.h"

namespace tamsel::tool {
std::vector<CommandGroup>& CommandGroups() {
    static std::vector<CommandGroup> groups;
    return groups;
}
}  // namespace tamsel::tool

namespace {

using tamsel::tool::CommandGroup;

void Usage(std::ostream& out) {
    out << "usage: tamsel-tool <group> <command> [options]   (tamsel-tool <group> --help for one group)\n";
    for (const auto& group : tamsel::tool::CommandGroups()) out << "  " << group.usage << "\n";
}

// `GROUP --help`, `GROUP help` and `GROUP COMMAND --help` answer on standard output with
// exit 0; a group shows its own text for one command when it has one.
bool AnswerHelp(const CommandGroup& group, const std::vector<std::string>& args) {
    const bool groupHelp = args.size() == 1 && (tamsel::tool::IsHelpFlag(args[0]) || args[0] == "help");
    const bool commandHelp = args.size() == 2 && tamsel::tool::IsHelpFlag(args[1]);
    if (!groupHelp && !commandHelp) return false;
    const std::string text = commandHelp && group.help ? group.help(args[0]) : std::string();
    if (!text.empty()) {
        std::cout << text;
    } else {
        std::cout << "usage: tamsel-tool " << group.usage << "\n";
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        Usage(std::cerr);
        return 2;
    }
    const std::string name = argv[1];
    if (name == "help" || tamsel::tool::IsHelpFlag(name)) {
        Usage(std::cout);
        return 0;
    }
    const std::vector<std::string> args(argv + 2, argv + argc);
    for (const auto& group : tamsel::tool::CommandGroups()) {
        if (group.name != name) continue;
        if (AnswerHelp(group, args)) return 0;
        return group.run(args);
    }
    std::cerr << "tamsel-tool: unknown command group '" << name << "' (tamsel-tool --help lists them)\n";
    return 2;
}
