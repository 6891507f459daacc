// Packs a folder of content into bundles and writes their catalog and its hash file.
//
// Source layout: every folder directly under SRC is a bundle of that name; the files below
// it are its assets, keyed by their path inside the bundle folder ("ui/Assets/UI/a.png" is
// key "Assets/UI/a.png" in bundle "ui"); the content type comes from the file extension
// (see ContentTypes.h). An optional "bundle.json" in a bundle folder adds
//   {"dependencies": ["other bundle", ...], "labels": {"<key>": ["<label>", ...]}}.
// Output: OUT/<bundle>.bundle per bundle, OUT/<name>.json and OUT/<name>.hash.
//
// The build is made in a folder of its own beside OUT and moved into OUT only when all of it
// succeeded: a failed build leaves OUT as it was. Links in SRC follow one rule: a link to a
// file inside SRC is packed as that file under the link's own key; a link that leaves SRC,
// leads to a folder, leads nowhere or round in a loop fails the build. Every file-system
// failure (an unreadable file or folder, a name that cannot be read) fails the build with
// one error; nothing throws.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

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

// A bundle folder's bundle.json: its dependencies and labels by key (both optional).
bool ParseBundleSettings(std::string_view text, std::vector<std::string>& dependencies,
                         std::map<std::string, std::vector<std::string>>& labels, std::string& error);
// The content type of a source file by its key's extension, and its bytes checked for what
// that type needs (templates and scenes parse, images are images).
bool CheckContentFile(const std::string& key, const std::string& bytes, std::string& type, std::string& error);

ContentBuildResult BuildContent(const std::string& sourceFolder, const std::string& outputFolder,
                                const ContentBuildOptions& options = {});

}  // namespace Tamsel::Catalog
