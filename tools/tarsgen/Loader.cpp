/*
 * Loads IDL files depth first and keeps each under its name relative to the root. Load parses a
 * file, loads its includes by calling itself and only then enters the file in the map. The stack
 * holds the names still in progress, which is how a cycle is found.
 */
#include "tools/tarsgen/Loader.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tools/tarsgen/Lexer.h"
#include "tools/tarsgen/Parser.h"

namespace tarsgen {

std::string Loader::ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) Die("cannot read " + p.string());
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string Loader::RelOf(const fs::path& abs) const {
    // The comparison works on the path text alone, so root has to be absolute and in the same
    // canonical form as abs.
    const fs::path rel = abs.lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..") Die(abs.string() + " is not below the root " + root.string());
    std::string r = rel.generic_string();
    if (r.size() < 5 || r.substr(r.size() - 5) != ".tars") Die(abs.string() + ": IDL files end in .tars");
    return r.substr(0, r.size() - 5);
}

IdlFile& Loader::Load(const fs::path& path) {
    const fs::path abs = fs::weakly_canonical(fs::absolute(path));
    const std::string rel = RelOf(abs);
    if (auto it = files.find(rel); it != files.end()) return *it->second;
    // A file enters the map only after its includes, so if A includes B and B includes A, the
    // second request for A misses the map but finds A here.
    if (std::find(stack.begin(), stack.end(), rel) != stack.end()) Die(abs.string() + ": include cycle");
    stack.push_back(rel);
    auto file = std::make_unique<IdlFile>();
    file->path = abs;
    file->rel = rel;
    std::vector<std::string> raw;
    Parse(Lex(ReadFile(abs), abs.string()), *file, raw);
    for (const std::string& inc : raw) {
        fs::path candidate = abs.parent_path() / inc;
        if (!fs::exists(candidate)) candidate = root / inc;
        if (!fs::exists(candidate)) Die(abs.string() + ": included file not found: " + inc);
        file->includes.push_back(Load(candidate).rel);
    }
    stack.pop_back();
    // The map takes over the pointer, not the object, so this reference stays valid after the
    // move.
    IdlFile& ref = *file;
    files.emplace(rel, std::move(file));
    return ref;
}

void Loader::Closure(const std::string& rel, std::set<std::string>& out) const {
    for (const std::string& inc : files.at(rel)->includes) {
        // Going on only for newly inserted names visits a file shared by two includes once.
        if (out.insert(inc).second) Closure(inc, out);
    }
}

}  // namespace tarsgen
