#include "platform/catalog/CatalogFile.h"

#include <nlohmann/json.hpp>

#include <set>

#include "platform/catalog/ContentPath.h"
#include "platform/catalog/ContentTypes.h"
#include "platform/catalog/Sha256.h"

namespace Tamsel::Catalog {
namespace {

using nlohmann::json;

bool Strings(const json& value, std::vector<std::string>& out) {
    if (value.is_null()) return true;
    if (!value.is_array()) return false;
    for (const auto& item : value) {
        if (!item.is_string() || item.get<std::string>().empty()) return false;
        out.push_back(item.get<std::string>());
    }
    return true;
}

bool Text(const json& object, const char* field, std::string& out) {
    auto it = object.find(field);
    if (it == object.end() || !it->is_string() || it->get<std::string>().empty()) return false;
    out = it->get<std::string>();
    return true;
}

bool ParseBundles(const json& list, std::vector<CatalogBundle>& out, std::string& error) {
    std::set<std::string> names;
    for (const auto& item : list) {
        CatalogBundle bundle;
        if (!item.is_object() || !Text(item, "name", bundle.name) || !Text(item, "file", bundle.file) ||
            !Text(item, "hash", bundle.hash)) {
            error = "a bundle lacks its name, file or hash";
            return false;
        }
        if (!IsContainedRelativePath(bundle.file)) {
            error = "bundle " + bundle.name + " has a file path outside the catalog's folder: " + bundle.file;
            return false;
        }
        if (!IsSha256Hex(bundle.hash)) {
            error = "bundle " + bundle.name + " has an invalid hash";
            return false;
        }
        auto size = item.find("size");
        if (size == item.end() || !size->is_number_integer() || size->get<int64_t>() < 0) {
            error = "bundle " + bundle.name + " has an invalid size";
            return false;
        }
        bundle.size = size->get<int64_t>();
        if (!Strings(item.value("dependencies", json()), bundle.dependencies)) {
            error = "bundle " + bundle.name + " has invalid dependencies";
            return false;
        }
        if (!names.insert(bundle.name).second) {
            error = "bundle " + bundle.name + " is listed twice";
            return false;
        }
        out.push_back(std::move(bundle));
    }
    for (const auto& bundle : out) {
        for (const auto& dependency : bundle.dependencies) {
            if (!names.count(dependency)) {
                error = "bundle " + bundle.name + " depends on unknown bundle " + dependency;
                return false;
            }
        }
    }
    return true;
}

bool ParseEntries(const json& list, const std::vector<CatalogBundle>& bundles, std::vector<CatalogEntry>& out,
                  std::string& error) {
    std::set<std::string> names;
    for (const auto& bundle : bundles) names.insert(bundle.name);
    for (const auto& item : list) {
        CatalogEntry entry;
        if (!item.is_object() || !Text(item, "key", entry.key) || !Text(item, "type", entry.type) ||
            !Text(item, "bundle", entry.bundle)) {
            error = "an entry lacks its key, type or bundle";
            return false;
        }
        if (!IsKnownContentType(entry.type)) {
            error = "entry " + entry.key + " has unknown type " + entry.type;
            return false;
        }
        if (!names.count(entry.bundle)) {
            error = "entry " + entry.key + " names unknown bundle " + entry.bundle;
            return false;
        }
        if (!Strings(item.value("labels", json()), entry.labels)) {
            error = "entry " + entry.key + " has invalid labels";
            return false;
        }
        out.push_back(std::move(entry));
    }
    return true;
}

}  // namespace

bool ParseCatalog(std::string_view text, CatalogData& out, std::string& error) {
    const json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "catalog is not valid JSON";
        return false;
    }
    if (root.value("format", 0) != 1) {
        error = "catalog has an unsupported format";
        return false;
    }
    auto bundles = root.find("bundles");
    auto entries = root.find("entries");
    if (bundles == root.end() || !bundles->is_array() || entries == root.end() || !entries->is_array()) {
        error = "catalog lacks its bundle or entry list";
        return false;
    }
    CatalogData parsed;
    if (auto id = root.find("locatorId"); id != root.end()) {
        if (!id->is_string()) {
            error = "catalog has an invalid locator id";
            return false;
        }
        parsed.locatorId = id->get<std::string>();
    }
    if (!ParseBundles(*bundles, parsed.bundles, error) || !ParseEntries(*entries, parsed.bundles, parsed.entries, error)) {
        return false;
    }
    out = std::move(parsed);
    return true;
}

std::string WriteCatalog(const CatalogData& catalog) {
    json root = {{"format", 1}, {"bundles", json::array()}, {"entries", json::array()}};
    if (!catalog.locatorId.empty()) root["locatorId"] = catalog.locatorId;
    for (const auto& b : catalog.bundles) {
        root["bundles"].push_back(
            {{"name", b.name}, {"file", b.file}, {"hash", b.hash}, {"size", b.size}, {"dependencies", b.dependencies}});
    }
    for (const auto& e : catalog.entries) {
        json entry = {{"key", e.key}, {"type", e.type}, {"bundle", e.bundle}};
        if (!e.labels.empty()) entry["labels"] = e.labels;
        root["entries"].push_back(std::move(entry));
    }
    return root.dump(2) + "\n";
}

}  // namespace Tamsel::Catalog
