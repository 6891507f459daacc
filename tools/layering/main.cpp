// tamsel-layering: checks that every include of a library's files is one the library may
// make (tools/layering/LayeringCheck.h says which). scripts/test runs it after configuring:
//   tamsel-layering --root . --graph build/asan/tamsel-link-graph.txt
// Prints one line per offending include (file:line, the include, why) and exits 1 for any.
#include <fstream>
#include <iostream>
#include <string>

#include "tools/layering/LayeringCheck.h"

int main(int argc, char** argv) {
    std::string root = ".";
    std::string graphFile;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--root" || arg == "--graph") && i + 1 < argc) {
            (arg == "--root" ? root : graphFile) = argv[++i];
        } else {
            std::cerr << "usage: tamsel-layering --root DIR --graph FILE\n";
            return 2;
        }
    }
    std::ifstream in(graphFile);
    if (graphFile.empty() || !in) {
        std::cerr << "tamsel-layering: cannot read the link graph \"" << graphFile
                  << "\" (CMake writes it when it configures a build tree)\n";
        return 2;
    }
    Tamsel::Layering::LinkGraph graph;
    if (auto error = Tamsel::Layering::LinkGraph::Parse(in, graph)) {
        std::cerr << "tamsel-layering: " << graphFile << ": " << *error << "\n";
        return 2;
    }
    const auto result = Tamsel::Layering::CheckTree(root, graph);
    for (const auto& violation : result.violations) std::cerr << violation.Text() << "\n";
    if (!result.violations.empty()) {
        std::cerr << "tamsel-layering: " << result.violations.size()
                  << " includes or links break the layering; link the library in its CMakeLists.txt or drop the "
                     "include\n";
        return 1;
    }
    std::cout << "tamsel-layering: " << result.files << " files of " << graph.libraries().size()
              << " libraries include only what their libraries link\n";
    return 0;
}
