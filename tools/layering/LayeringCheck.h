// The layering rules of the tree, checked on the source files:
// - a file of a library includes only headers of that library and of the libraries it links
//   (with what they pass on to their users), as the link graph says;
// - platform/ includes nothing outside platform/: its libraries link only platform libraries;
// - an include that starts with a library's top folder ("core/", "shell/" ...) names a folder
//   that a library owns.
#pragma once

#include <filesystem>
#include <istream>
#include <string>
#include <vector>

#include "tools/layering/LinkGraph.h"

namespace Tamsel::Layering {

struct Violation {
    std::string file;     // relative to the repository root
    int line = 0;         // 0 for a rule about the library's links
    std::string include;  // the included path as written; empty for a rule about links
    std::string reason;

    // "file:line: #include "path": reason", or "file: reason" for a link.
    std::string Text() const;
};

struct CheckResult {
    std::vector<Violation> violations;
    int files = 0;  // files checked
};

// The includes of one file of the tree, `path` relative to the root.
void CheckFile(const std::string& path, std::istream& text, const LinkGraph& graph, std::vector<Violation>& out);

// The platform libraries' links.
void CheckLinks(const LinkGraph& graph, std::vector<Violation>& out);

// Every C++ file in the libraries' folders under `root`, and the links.
CheckResult CheckTree(const std::filesystem::path& root, const LinkGraph& graph);

}  // namespace Tamsel::Layering
