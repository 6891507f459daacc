#include "platform/catalog/ContentBuilder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/catalog/BundleArchive.h"
#include "platform/catalog/ContentPath.h"
#include "platform/catalog/ContentTypes.h"
#include "platform/catalog/DataAsset.h"
#include "platform/catalog/ObjectTemplate.h"
#include "platform/catalog/Sha256.h"

namespace Tamsel::Catalog {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

bool ReadBundleSettings(const fs::path& folder, CatalogBundle& bundle, std::map<std::string, std::vector<std::string>>& labels,
                        std::string& error) {
    const fs::path file = folder / "bundle.json";
    if (!fs::exists(file)) return true;
    bool read = false;
    const json settings = json::parse(ReadWholeFile(file.string(), read), nullptr, false);
    if (!read || settings.is_discarded() || !settings.is_object()) {
        error = file.string() + " is not a JSON object";
        return false;
    }
    try {
        bundle.dependencies = settings.value("dependencies", std::vector<std::string>{});
        labels = settings.value("labels", std::map<std::string, std::vector<std::string>>{});
    } catch (const json::exception&) {
        error = file.string() + " has invalid dependencies or labels";
        return false;
    }
    return true;
}

// The content of one asset file, checked for what its type needs.
bool CheckAsset(const std::string& key, const std::string& type, const std::string& bytes, std::string& error) {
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
    return true;
}

bool BuildBundle(const fs::path& folder, const fs::path& output, CatalogData& catalog, std::string& error) {
    CatalogBundle bundle;
    bundle.name = folder.filename().string();
    bundle.file = bundle.name + ".bundle";
    std::map<std::string, std::vector<std::string>> labels;
    if (!ReadBundleSettings(folder, bundle, labels, error)) return false;

    std::map<std::string, std::string> entries;
    std::vector<fs::path> files;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        if (item.is_regular_file()) files.push_back(item.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        const std::string key = fs::relative(path, folder).generic_string();
        if (key == "bundle.json" || path.filename().string().starts_with(".")) continue;
        const std::string type = ContentTypeOfFile(key);
        if (type.empty()) {
            error = path.string() + " has no known content type";
            return false;
        }
        bool read = false;
        std::string bytes = ReadWholeFile(path.string(), read);
        if (!read) {
            error = "cannot read " + path.string();
            return false;
        }
        if (!CheckAsset(key, type, bytes, error)) {
            error = path.string() + ": " + error;
            return false;
        }
        CatalogEntry entry{key, type, bundle.name, {}};
        if (auto it = labels.find(key); it != labels.end()) entry.labels = it->second;
        catalog.entries.push_back(std::move(entry));
        entries[key] = std::move(bytes);
    }
    const std::string archive = BundleArchive::Write(entries);
    bundle.hash = Sha256Hex(archive);
    bundle.size = static_cast<int64_t>(archive.size());
    if (!WriteWholeFile((output / bundle.file).string(), archive, error)) return false;
    catalog.bundles.push_back(std::move(bundle));
    return true;
}

}  // namespace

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
    fs::create_directories(outputFolder, ec);
    std::vector<fs::path> bundles;
    for (const auto& item : fs::directory_iterator(sourceFolder)) {
        if (item.is_directory() && !item.path().filename().string().starts_with(".")) bundles.push_back(item.path());
    }
    std::sort(bundles.begin(), bundles.end());
    result.catalog.locatorId = options.locatorId;
    for (const auto& folder : bundles) {
        if (!BuildBundle(folder, outputFolder, result.catalog, result.error)) return result;
    }
    const std::string text = WriteCatalog(result.catalog);
    // Reading back what was written checks names, dependencies and types in one place.
    CatalogData check;
    if (!ParseCatalog(text, check, result.error)) return result;
    result.catalogPath = (fs::path(outputFolder) / (options.catalogName + ".json")).string();
    if (!WriteWholeFile(result.catalogPath, text, result.error) ||
        !WriteWholeFile((fs::path(outputFolder) / (options.catalogName + ".hash")).string(), Sha256Hex(text) + "\n",
                        result.error)) {
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace Tamsel::Catalog
