/*
 * Reads the link graph from tab-separated text and answers which libraries own a path and which
 * ones a library may use. Parse fills the list that every query searches, and Find and Owners hand
 * out pointers into it. Parse must therefore be finished before those pointers are taken, as
 * adding a library can move the list.
 */
#include "tools/layering/LinkGraph.h"

#include <sstream>

namespace Tamsel::Layering {
namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    // getline gives no empty last piece, so "a\tcore/a\t\t" would yield three fields. Adding it
    // makes four, as a library without links and exports needs.
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

std::vector<std::string> Names(const std::string& list) {
    std::vector<std::string> names;
    for (auto& name : Split(list, ' ')) {
        if (!name.empty()) names.push_back(std::move(name));
    }
    return names;
}

}  // namespace

// An empty folder holds no path. The match must end at a slash or at the end of the path, so
// "core/logger" is not under "core/log".
bool IsUnder(const std::string& path, const std::string& folder) {
    if (folder.empty() || path.size() < folder.size() || path.compare(0, folder.size(), folder) != 0) return false;
    return path.size() == folder.size() || path[folder.size()] == '/';
}

// Empty lines are skipped but still numbered. On an error the libraries of earlier lines stay in
// the graph.
std::optional<std::string> LinkGraph::Parse(std::istream& in, LinkGraph& graph) {
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty()) continue;
        const auto fields = Split(line, '\t');
        if (fields.size() != 4 || fields[0].empty() || fields[1].empty()) {
            return "line " + std::to_string(number) + ": expected NAME, FOLDER, LINKS and EXPORTS separated by tabs";
        }
        graph.libraries_.push_back(
            {fields[0], fields[1] == "-" ? std::string() : fields[1], Names(fields[2]), Names(fields[3])});
    }
    return std::nullopt;
}

const Library* LinkGraph::Find(const std::string& name) const {
    for (const auto& library : libraries_) {
        if (library.name == name) return &library;
    }
    return nullptr;
}

std::vector<const Library*> LinkGraph::Owners(const std::string& path) const {
    std::vector<const Library*> owners;
    size_t longest = 0;
    for (const auto& library : libraries_) {
        // With folders "core" and "core/log", "core/log/A.h" belongs to the second alone, in
        // whichever order they are listed. Equal lengths here mean the same folder, so both owners
        // are kept.
        if (!IsUnder(path, library.folder) || library.folder.size() < longest) continue;
        if (library.folder.size() > longest) owners.clear();
        longest = library.folder.size();
        owners.push_back(&library);
    }
    return owners;
}

std::set<std::string> LinkGraph::TopFolders() const {
    std::set<std::string> tops;
    for (const auto& library : libraries_) {
        if (!library.folder.empty()) tops.insert(library.folder.substr(0, library.folder.find('/')));
    }
    return tops;
}

// Starts from the library's own links, but follows only the exports of the others, so what a
// linked library uses privately stays hidden.
std::set<std::string> LinkGraph::Visible(const Library& library) const {
    std::set<std::string> visible{library.name};
    std::vector<std::string> pending(library.links.begin(), library.links.end());
    while (!pending.empty()) {
        const std::string name = std::move(pending.back());
        pending.pop_back();
        // A name seen before is not followed again, so libraries that export each other do not
        // loop forever.
        if (!visible.insert(name).second) continue;
        if (const auto* linked = Find(name))
            pending.insert(pending.end(), linked->exports.begin(), linked->exports.end());
    }
    return visible;
}

}  // namespace Tamsel::Layering
