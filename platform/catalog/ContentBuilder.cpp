#include "platform/catalog/ContentBuilder.h"

#include <nlohmann/json.hpp>

#include <stdlib.h>

#include <cerrno>

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/catalog/BundleArchive.h"
#include "platform/catalog/ContentPath.h"
#include "platform/catalog/ContentTypes.h"
#include "platform/catalog/DataAsset.h"
#include "platform/catalog/JsonSyntax.h"
#include "platform/catalog/ObjectTemplate.h"
#include "platform/catalog/Sha256.h"
#include "platform/catalog/ShaderVariantCollection.h"

namespace Tamsel::Catalog {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string Failure(const fs::path& path, const std::string& what, const std::error_code& ec) {
    return path.string() + ": " + what + (ec ? ": " + ec.message() : "");
}

// Whether `path` (canonical) is `root` (canonical) or lies below it.
bool IsInside(const fs::path& path, const fs::path& root) {
    auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return rootEnd == root.end();
}

// One file that goes into a bundle: the path it is read from and its key.
struct SourceFile {
    fs::path path;
    std::string key;
};

// Follows the links of the source folder by one rule: a link to a file inside SRC is packed
// as that file under the link's own key; a link that leaves SRC, leads to a folder, leads
// nowhere or round in a loop is refused.
bool CheckLink(const fs::path& link, const fs::path& root, std::string& error) {
    std::error_code ec;
    const fs::path target = fs::canonical(link, ec);
    if (ec) {
        error = Failure(link, "is a link that cannot be followed", ec);
        return false;
    }
    if (!IsInside(target, root)) {
        error = link.string() + ": is a link that leaves the source folder (to " + target.string() + ")";
        return false;
    }
    if (!fs::is_regular_file(target, ec)) {
        error = link.string() + ": is a link to a folder or other non-file; only links to files are followed";
        return false;
    }
    return true;
}

// The files of a bundle folder sorted by key, its links checked in that order too, so the
// same folder always gives the same result.
bool ListFiles(const fs::path& folder, const fs::path& root, std::vector<SourceFile>& files, std::string& error) {
    std::vector<std::pair<SourceFile, bool>> found;  // a file, and whether it is a link
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, ec), end;
    fs::path last = folder;  // the entry before a failing step: usually the folder it could not open
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        last = path;
        const fs::file_status status = it->symlink_status(ec);
        if (ec) break;
        const bool link = fs::is_symlink(status);
        // Pipes, sockets and devices are no content; folders are walked into.
        if (link || fs::is_regular_file(status))
            found.push_back({{path, path.lexically_relative(folder).generic_string()}, link});
    }
    if (ec) {
        error = Failure(last, "cannot read folder", ec);
        return false;
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first.key < b.first.key; });
    for (auto& [file, link] : found) {
        if (link && !CheckLink(file.path, root, error)) return false;
        files.push_back(std::move(file));
    }
    return true;
}

bool BuildBundle(const fs::path& folder, const fs::path& root, const fs::path& output, CatalogData& catalog,
                 std::string& error) {
    CatalogBundle bundle;
    bundle.name = folder.filename().string();
    bundle.file = bundle.name + ".bundle";
    // Listing first checks every link, bundle.json's too, before anything is read.
    std::vector<SourceFile> files;
    if (!ListFiles(folder, root, files, error)) return false;
    std::map<std::string, std::vector<std::string>> labels;
    std::error_code ec;
    const fs::path settingsFile = folder / "bundle.json";
    if (fs::exists(fs::symlink_status(settingsFile, ec))) {
        bool read = false;
        const std::string text = ReadWholeFile(settingsFile.string(), read);
        if (!read) {
            error = settingsFile.string() + ": cannot read";
            return false;
        }
        if (!ParseBundleSettings(text, bundle.dependencies, labels, error)) {
            error = settingsFile.string() + ": " + error;
            return false;
        }
    }

    std::map<std::string, std::string> entries;
    for (const auto& file : files) {
        if (file.key == "bundle.json" || file.path.filename().string().starts_with(".")) continue;
        bool read = false;
        std::string bytes = ReadWholeFile(file.path.string(), read);
        if (!read) {
            error = file.path.string() + ": cannot read";
            return false;
        }
        std::string type;
        if (!CheckContentFile(file.key, bytes, type, error)) {
            error = file.path.string() + ": " + error;
            return false;
        }
        CatalogEntry entry{file.key, type, bundle.name, {}};
        if (auto it = labels.find(file.key); it != labels.end()) entry.labels = it->second;
        catalog.entries.push_back(std::move(entry));
        entries[file.key] = std::move(bytes);
    }
    const std::string archive = BundleArchive::Write(entries);
    bundle.hash = Sha256Hex(archive);
    bundle.size = static_cast<int64_t>(archive.size());
    if (!WriteWholeFile((output / bundle.file).string(), archive, error)) return false;
    catalog.bundles.push_back(std::move(bundle));
    return true;
}

// Builds everything into `staging`; nothing outside it is written.
bool BuildInto(const fs::path& source, const fs::path& staging, const ContentBuildOptions& options,
               ContentBuildResult& result) {
    std::error_code ec;
    const fs::path root = fs::canonical(source, ec);
    if (ec) {
        result.error = Failure(source, "cannot open the source folder", ec);
        return false;
    }
    std::vector<fs::path> bundles, links;
    fs::directory_iterator it(source, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        if (path.filename().string().starts_with(".")) continue;
        const fs::file_status status = it->symlink_status(ec);
        if (ec) break;
        if (fs::is_symlink(status)) links.push_back(path);
        if (fs::is_directory(status)) bundles.push_back(path);
    }
    if (ec) {
        result.error = Failure(source, "cannot read folder", ec);
        return false;
    }
    std::sort(links.begin(), links.end());
    for (const auto& link : links) {
        // A link to a file at the top is checked, and then is no bundle, as a plain file is not.
        if (!CheckLink(link, root, result.error)) return false;
    }
    std::sort(bundles.begin(), bundles.end());
    result.catalog.locatorId = options.locatorId;
    for (const auto& folder : bundles) {
        if (!BuildBundle(folder, root, staging, result.catalog, result.error)) return false;
    }
    std::string text;
    try {
        text = WriteCatalog(result.catalog);
    } catch (const json::exception& e) {
        result.error = "cannot write the catalog (a file or folder name is not UTF-8 text?): " + std::string(e.what());
        return false;
    }
    // Reading back what was written checks names, dependencies and types in one place.
    CatalogData check;
    if (!ParseCatalog(text, check, result.error)) return false;
    return WriteWholeFile((staging / (options.catalogName + ".json")).string(), text, result.error) &&
           WriteWholeFile((staging / (options.catalogName + ".hash")).string(), Sha256Hex(text) + "\n", result.error);
}

// Moves the built files into OUT: the bundles first, the catalog and its hash file last, so
// a reader never finds a new catalog before its bundles.
bool MoveIntoPlace(const fs::path& staging, const fs::path& output, const ContentBuildOptions& options,
                   const CatalogData& catalog, std::string& error) {
    std::error_code ec;
    fs::create_directories(output, ec);
    if (ec || !fs::is_directory(output, ec)) {
        error = Failure(output, "cannot make the output folder", ec);
        return false;
    }
    std::vector<std::string> names;
    for (const auto& bundle : catalog.bundles) names.push_back(bundle.file);
    names.push_back(options.catalogName + ".json");
    names.push_back(options.catalogName + ".hash");
    for (const auto& name : names) {
        fs::rename(staging / name, output / name, ec);
        if (ec) {
            error = Failure(output / name, "cannot move the built file into place", ec);
            return false;
        }
    }
    return true;
}

}  // namespace

bool ParseBundleSettings(std::string_view text, std::vector<std::string>& dependencies,
                         std::map<std::string, std::vector<std::string>>& labels, std::string& error) {
    const json settings = json::parse(text.begin(), text.end(), nullptr, false);
    if (settings.is_discarded() || !settings.is_object()) {
        error = "is not a JSON object" + JsonSyntaxPlace(text);
        return false;
    }
    try {
        dependencies = settings.value("dependencies", std::vector<std::string>{});
        labels = settings.value("labels", std::map<std::string, std::vector<std::string>>{});
    } catch (const json::exception&) {
        error = "has invalid dependencies or labels";
        return false;
    }
    return true;
}

bool CheckContentFile(const std::string& key, const std::string& bytes, std::string& type, std::string& error) {
    type = ContentTypeOfFile(key);
    if (type.empty()) {
        error = "has no known content type (the accepted extensions: " + ContentFileExtensions() + ")";
        return false;
    }
    if (type == "GameObject") {
        TemplateContent parsed;
        return TemplateContent::Parse(key, bytes, parsed, error);
    }
    if (type == "ScriptableObject") return ReadDataAsset(key, bytes, error) != nullptr;
    if (type == "SceneInstance") {
        SceneTemplate parsed;
        return SceneTemplate::Parse(bytes, parsed, error);
    }
    if (type == "Texture2D") return Texture2D::FromBytes(key, bytes, error) != nullptr;
    if (type == "ShaderVariantCollection") return ShaderVariantCollection::FromBytes(key, bytes, error) != nullptr;
    return true;
}

ContentBuildResult BuildContent(const std::string& sourceFolder, const std::string& outputFolder,
                                const ContentBuildOptions& options) {
    ContentBuildResult result;
    std::error_code ec;
    if (!fs::is_directory(sourceFolder, ec)) {
        result.error = sourceFolder + " is not a folder";
        return result;
    }
    if (!IsContainedRelativePath(options.catalogName) || options.catalogName.find('/') != std::string::npos) {
        result.error = "catalog name must be a plain file name";
        return result;
    }
    fs::path output = fs::absolute(outputFolder, ec).lexically_normal();
    if (!output.has_filename()) output = output.parent_path();
    if (ec || !output.has_filename()) {
        result.error = Failure(outputFolder, "is no folder to build into", ec);
        return result;
    }
    // The build goes into a folder of its own beside OUT (one file system, so the result can
    // be moved into place); a failed build leaves OUT as it was.
    fs::create_directories(output.parent_path(), ec);
    std::string pattern = (output.parent_path() / ("." + output.filename().string() + ".build-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
        result.error = Failure(pattern, "cannot make a build folder", std::error_code(errno, std::generic_category()));
        return result;
    }
    const fs::path staging = pattern;
    try {
        result.ok = BuildInto(sourceFolder, staging, options, result) &&
                    MoveIntoPlace(staging, output, options, result.catalog, result.error);
    } catch (const std::exception& e) {
        result.error = std::string("cannot build: ") + e.what();
        result.ok = false;
    }
    fs::remove_all(staging, ec);
    if (result.ok) {
        result.catalogPath = (fs::path(outputFolder) / (options.catalogName + ".json")).string();
    } else {
        result.catalog = {};
    }
    return result;
}

}  // namespace Tamsel::Catalog
