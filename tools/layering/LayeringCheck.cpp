/*
 * Checks the source files and the links of the libraries against a LinkGraph and gathers each
 * breach as a Violation. CheckTree is the whole run: it checks the links first, then walks the top
 * folders and passes each owned file to CheckFile in sorted order. CheckFile reads line by line,
 * strips comments, takes out the include path and compares the libraries that own the target with
 * those the file's owners can see. Results are appended to one vector, so links come before
 * includes in the report.
 */
#include "tools/layering/LayeringCheck.h"

#include <algorithm>
#include <fstream>
#include <set>

namespace Tamsel::Layering {
namespace {

constexpr const char* kPlatform = "platform";

// The extension is compared with its dot and in exact case, so "A.cpp" counts and "A.CPP" does
// not.
bool IsSource(const std::filesystem::path& path) {
    static const std::set<std::string> kExtensions = {".h", ".hpp", ".inl", ".ipp", ".cpp", ".cc", ".cxx"};
    return kExtensions.count(path.extension().string()) != 0;
}

std::string Qualified(const std::string& name) { return "tamsel::" + name; }

std::string Names(const std::vector<const Library*>& libraries) {
    std::string names;
    for (const auto* library : libraries) names += (names.empty() ? "" : " or ") + Qualified(library->name);
    return names;
}

// The path of an `#include "..."` or `#include <...>` line; empty for any other line.
std::string IncludedPath(const std::string& line) {
    // Blanks may stand before the #, after it and before the opening quote, so "  #  include
    // <core/a.h>" gives "core/a.h".
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return {};
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) return {};
    at = line.find_first_not_of(" \t", at + 7);
    // The character after "include" and any blanks must open a path. This turns away
    // "#include_next" and an include of a macro.
    if (at == std::string::npos || (line[at] != '"' && line[at] != '<')) return {};
    const char close = line[at] == '"' ? '"' : '>';
    const size_t end = line.find(close, at + 1);
    return end == std::string::npos ? std::string() : line.substr(at + 1, end - at - 1);
}

// The line without what block comments cover; `inComment` carries over between lines.
std::string WithoutBlockComments(const std::string& line, bool& inComment) {
    std::string kept;
    for (size_t i = 0; i < line.size(); ++i) {
        if (inComment) {
            if (line.compare(i, 2, "*/") == 0) {
                inComment = false;
                ++i;
            }
        } else if (line.compare(i, 2, "/*") == 0) {
            inComment = true;
            ++i;
        } else if (line.compare(i, 2, "//") == 0) {
            break;
        } else {
            kept += line[i];
        }
    }
    return kept;
}

}  // namespace

std::string Violation::Text() const {
    if (include.empty()) return file + ": " + reason;
    return file + ":" + std::to_string(line) + ": #include \"" + include + "\": " + reason;
}

// A file that no library owns yields nothing. When several libraries share the folder, their
// visible sets are merged, so an include passes if any one of the owners may make it.
void CheckFile(const std::string& path, std::istream& text, const LinkGraph& graph, std::vector<Violation>& out) {
    const auto owners = graph.Owners(path);
    if (owners.empty()) return;
    std::set<std::string> visible;
    for (const auto* owner : owners) visible.merge(graph.Visible(*owner));
    const bool inPlatform = IsUnder(path, kPlatform);
    const auto tops = graph.TopFolders();

    std::string line;
    bool inComment = false;
    for (int number = 1; std::getline(text, line); ++number) {
        // The stripping must run on every line, even one without an include, because it keeps
        // inComment up to date.
        const std::string included = IncludedPath(WithoutBlockComments(line, inComment));
        const std::string top = included.substr(0, included.find('/'));
        // Skips what the rules do not cover: "vector" has no slash, so top equals the whole path,
        // and "gtest/gtest.h" starts with no library's top folder.
        if (included.empty() || top == included || tops.count(top) == 0) continue;
        const auto targets = graph.Owners(included);
        if (targets.empty()) {
            // A slash is certain to be found here, since a path without one was skipped above.
            const auto slash = included.rfind('/');
            out.push_back(
                {path, number, included,
                 "no library owns " + included.substr(0, slash) + "/ (libraries are made with tamsel_library)"});
            continue;
        }
        // Comes before the link test, so a platform file that reaches outside gets this reason
        // even when its library links the target.
        if (inPlatform && !IsUnder(included, kPlatform)) {
            out.push_back(
                {path, number, included, "platform/ includes nothing from " + top + "/ (" + Names(targets) + ")"});
            continue;
        }
        // One visible owner is enough when several libraries share the target's folder.
        const bool allowed = std::any_of(targets.begin(), targets.end(),
                                         [&](const Library* target) { return visible.count(target->name) != 0; });
        if (!allowed) out.push_back({path, number, included, Names(owners) + " does not link " + Names(targets)});
    }
}

void CheckLinks(const LinkGraph& graph, std::vector<Violation>& out) {
    for (const auto& library : graph.libraries()) {
        if (!IsUnder(library.folder, kPlatform)) continue;
        for (const auto& name : graph.Visible(library)) {
            const auto* linked = graph.Find(name);
            if (!linked || linked->folder.empty() || IsUnder(linked->folder, kPlatform)) continue;
            out.push_back({library.folder + "/CMakeLists.txt",
                           0,
                           {},
                           Qualified(library.name) + " links " + Qualified(name) +
                               "; a platform library links only platform libraries"});
        }
    }
}

CheckResult CheckTree(const std::filesystem::path& root, const LinkGraph& graph) {
    CheckResult result;
    CheckLinks(graph, result.violations);
    std::vector<std::string> paths;
    for (const auto& top : graph.TopFolders()) {
        std::error_code error;
        // With the error_code, a top folder that cannot be opened does not throw; its loop simply
        // does not run.
        for (std::filesystem::recursive_directory_iterator it(root / top, error), end; !error && it != end;
             it.increment(error)) {
            if (it->is_regular_file() && IsSource(it->path())) {
                // Paths are kept relative to the root and with forward slashes, the form in which
                // the graph holds its folders.
                paths.push_back(it->path().lexically_relative(root).generic_string());
            }
        }
    }
    // Directory iteration has no set order; sorting keeps the report the same from run to run.
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
        // CheckFile would skip such a file anyway; testing here keeps it out of the count of
        // checked files.
        if (graph.Owners(path).empty()) continue;
        std::ifstream text(root / path);
        CheckFile(path, text, graph, result.violations);
        ++result.files;
    }
    return result;
}

}  // namespace Tamsel::Layering
