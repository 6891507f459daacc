// The catalog file: JSON that lists bundles (file, hash, size, dependencies) and entries
// (key, content type, bundle, labels).
//
//   {"format": 1, "locatorId": "common",
//    "bundles": [{"name": "ui", "file": "ui.bundle", "hash": "<sha-256 hex>", "size": 1234,
//                 "dependencies": ["shared"]}],
//    "entries": [{"key": "Assets/UI/title.txt", "type": "TextAsset", "bundle": "ui",
//                 "labels": ["Base"]}]}
//
// Every field is read with its type checked ("format" the integer 1, names and hashes
// non-empty texts, sizes integers from 0 to the size limit, lists of texts); a catalog of the
// wrong shape is refused with one error naming the field ("bundles[2].size ..."). The limits
// of CatalogLimits.h apply to every catalog read.
//
// A catalog's companion hash file holds the SHA-256 hex of the catalog's bytes; update checks
// compare it with the catalog in use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/catalog/CatalogLimits.h"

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
bool ParseCatalog(std::string_view json, CatalogData& out, std::string& error,
                  const CatalogLimits& limits = kDefaultCatalogLimits);
std::string WriteCatalog(const CatalogData& catalog);

// For every bundle of a checked catalog that holds entries (by index; empty for the others),
// the bundles its entries need: itself first, then its dependencies and theirs, depth first
// in the order listed, each once. Walks without recursion, so a long chain cannot run the
// stack out. Fails, with an error, once the lists would hold more than `maxDependencies`
// dependencies in all (the bundles themselves aside).
bool NeededBundles(const CatalogData& catalog, size_t maxDependencies, std::vector<std::vector<size_t>>& out,
                   std::string& error);

// Whether a companion hash file's text (white space around it aside) names these bytes' hash.
bool HashFileMatches(std::string_view hashFile, std::string_view catalogHash);

}  // namespace Tamsel::Catalog
