// tarsgen's loader: IDL files read and parsed once each, with the files they include.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tools/tarsgen/Model.h"

namespace tarsgen {

struct Loader {
    fs::path root;
    std::map<std::string, std::unique_ptr<IdlFile>> files;  // by rel
    std::vector<std::string> stack;

    static std::string ReadFile(const fs::path& p);
    // The name of a file below the root, without its extension: "shared/User".
    std::string RelOf(const fs::path& abs) const;
    // Loads a file and, first, every file it includes (relative to it, then to the root).
    IdlFile& Load(const fs::path& path);
    // Every file that `rel` includes, directly or not.
    void Closure(const std::string& rel, std::set<std::string>& out) const;
};

}  // namespace tarsgen
