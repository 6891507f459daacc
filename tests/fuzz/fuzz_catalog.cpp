// Fuzz target for catalogs and their hash files: the input up to its first zero byte is a
// catalog's JSON text, the rest a companion hash file. A catalog that reads must write a text
// that reads back to the same text, build a locator in which every entry is found, and size
// its downloads; the hash file is compared as an update check compares it. The limits are
// small, so the fuzzer reaches them. Seeds: hand-made catalogs (corpus/catalog/).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/catalog/CatalogFile.h"
#include "platform/catalog/ResourceLocator.h"
#include "platform/catalog/ResourceManager.h"
#include "platform/catalog/Sha256.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {
void Broken(const char* what) { tamsel::fuzz::Broken("catalog", what); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Tamsel::Catalog;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t zero = input.find('\0');
    const std::string_view text = input.substr(0, zero);
    const std::string_view hashFile = zero == std::string_view::npos ? std::string_view() : input.substr(zero + 1);
    const std::string hash = Sha256Hex(text);
    (void)HashFileMatches(hashFile, hash);

    CatalogLimits limits;
    limits.maxBundles = 64;
    limits.maxEntries = 256;
    limits.maxDependencies = 256;
    CatalogData catalog;
    std::string error;
    if (!ParseCatalog(text, catalog, error, limits)) {
        if (error.empty()) Broken("a refused catalog has no error");
        return 0;
    }
    if (!HashFileMatches(hash + "\n", hash)) Broken("a catalog's own hash does not match");
    const std::string written = WriteCatalog(catalog);
    CatalogData again;
    if (!ParseCatalog(written, again, error, limits)) Broken("a written catalog does not read back");
    if (WriteCatalog(again) != written) Broken("a catalog differs after a round trip");

    ResourceLocator locator(catalog, "https://127.0.0.1/content/catalog.json", hash);
    ResourceManager manager;
    manager.cache().SetFolder("/nonexistent/tamsel-fuzz-cache");
    LocationList found;
    for (const auto& entry : catalog.entries) {
        if (!locator.Locate(entry.key, entry.type, found)) Broken("an entry is not found under its key");
        if (found[0]->Dependencies.empty()) Broken("an entry needs no bundle");
        if (manager.DownloadSize(found) < 0) Broken("a download size is negative");
    }
    return 0;
}
