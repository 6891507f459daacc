// The link graph of the tamsel libraries, as CMake writes it at configure time
// (tamsel_write_link_graph in cmake/Tamsel.cmake): for each library its folder, the libraries
// it links and those it passes on to its users.
#pragma once

#include <istream>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Tamsel::Layering {

struct Library {
    std::string name;                  // "core_log" for tamsel::core_log
    std::string folder;                // "core/log"; empty for a library of no folder
    std::vector<std::string> links;    // linked by the library itself, public or private
    std::vector<std::string> exports;  // passed on to whoever links the library
};

class LinkGraph {
public:
    // One library a line: NAME<TAB>FOLDER<TAB>LINKS<TAB>EXPORTS, lists separated by spaces,
    // "-" for no folder. Returns an error text for a line that does not read so.
    static std::optional<std::string> Parse(std::istream& in, LinkGraph& graph);

    const std::vector<Library>& libraries() const { return libraries_; }
    const Library* Find(const std::string& name) const;

    // The libraries whose folder is the longest one that holds `path` (a path relative to
    // the repository root, such as "core/log/UnityLogHelper.h"); more than one when
    // libraries share a folder, none when no library's folder holds it.
    std::vector<const Library*> Owners(const std::string& path) const;

    // The first folder names of every library folder ("platform", "core", "protocol" ...):
    // an include that starts with one of them names a library's file.
    std::set<std::string> TopFolders() const;

    // What the files of a library may include: the library itself, what it links, and what
    // those pass on, all the way down.
    std::set<std::string> Visible(const Library& library) const;

private:
    std::vector<Library> libraries_;
};

// Whether `path` is `folder` itself or lies below it.
bool IsUnder(const std::string& path, const std::string& folder);

}  // namespace Tamsel::Layering
