// Packs a folder of content into bundles and writes their catalog and its hash file.
//
// Source layout: every folder directly under SRC is a bundle of that name; the files below
// it are its assets, keyed by their path inside the bundle folder ("ui/Assets/UI/a.png" is
// key "Assets/UI/a.png" in bundle "ui"); the content type comes from the file extension
// (see ContentTypes.h). An optional "bundle.json" in a bundle folder adds
//   {"dependencies": ["other bundle", ...], "labels": {"<key>": ["<label>", ...]}}.
// Output: OUT/<bundle>.bundle per bundle, OUT/<name>.json and OUT/<name>.hash.
#pragma once

#include <string>

#include "platform/catalog/CatalogFile.h"

namespace Tamsel::Catalog {

struct ContentBuildOptions {
    std::string locatorId;              // empty: the catalog's address serves as its id
    std::string catalogName = "catalog";
};

struct ContentBuildResult {
    bool ok = false;
    std::string error;
    std::string catalogPath;
    CatalogData catalog;
};

ContentBuildResult BuildContent(const std::string& sourceFolder, const std::string& outputFolder,
                                const ContentBuildOptions& options = {});

}  // namespace Tamsel::Catalog
