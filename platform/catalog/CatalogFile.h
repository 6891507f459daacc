// The catalog file: JSON that lists bundles (file, hash, size, dependencies) and entries
// (key, content type, bundle, labels).
//
//   {"format": 1, "locatorId": "common",
//    "bundles": [{"name": "ui", "file": "ui.bundle", "hash": "<sha-256 hex>", "size": 1234,
//                 "dependencies": ["shared"]}],
//    "entries": [{"key": "Assets/UI/title.txt", "type": "TextAsset", "bundle": "ui",
//                 "labels": ["Base"]}]}
//
// A catalog's companion hash file holds the SHA-256 hex of the catalog's bytes; update checks
// compare it with the catalog in use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tamsel::Catalog {

struct CatalogBundle {
    std::string name;
    std::string file;  // relative to the catalog's folder
    std::string hash;
    int64_t size = 0;
    std::vector<std::string> dependencies;
};

struct CatalogEntry {
    std::string key;
    std::string type;
    std::string bundle;
    std::vector<std::string> labels;
};

struct CatalogData {
    std::string locatorId;
    std::vector<CatalogBundle> bundles;
    std::vector<CatalogEntry> entries;
};

// Parses and checks a catalog; on failure `out` is untouched and `error` says why.
bool ParseCatalog(std::string_view json, CatalogData& out, std::string& error);
std::string WriteCatalog(const CatalogData& catalog);

}  // namespace Tamsel::Catalog
