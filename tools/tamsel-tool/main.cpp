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
int Usage(std::ostream& out) {
    out << "usage: tamsel-tool <group> <command> [options]\n";
    for (const auto& group : tamsel::tool::CommandGroups()) out << "  " << group.usage << "\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage(std::cerr);
    const std::string name = argv[1];
    if (name == "help" || name == "--help" || name == "-h") {
        Usage(std::cout);
        return 0;
    }
    for (const auto& group : tamsel::tool::CommandGroups()) {
        if (group.name == name) return group.run(std::vector<std::string>(argv + 2, argv + argc));
    }
    std::cerr << "tamsel-tool: unknown command group '" << name << "'\n";
    return Usage(std::cerr);
}
