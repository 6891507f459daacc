// tamsel-tool content: builds catalogs and bundles from a content folder, and checks a catalog
// or lists a bundle given on standard input.
#include <nlohmann/json.hpp>

#include <exception>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>

#include "platform/catalog/BundleArchive.h"
#include "platform/catalog/CatalogFile.h"
#include "platform/catalog/ContentBuilder.h"
#include "platform/catalog/ResourceLocation.h"
#include "tools/tamsel-tool/ToolCommand.h"

namespace {

using namespace Tamsel::Catalog;

// Packs a content folder, checks a catalog and lists a bundle, each as one command that returns
// its exit code: 0 for success, 1 when the work fails, 2 for a bad command line. RunContent picks
// the command from the first argument but passes on the whole vector, so Build and Check count
// their own arguments from index 1. Check and List take their data from standard input. Results go
// to standard output and messages to standard error, so the output can be piped.
constexpr const char* kUsage =
    "content build SRC OUT [--id LOCATOR_ID] [--name CATALOG_NAME]  pack a content folder\n"
    "  content check [--max-bundles N] [--max-entries N] [--max-dependencies N] [--max-bundle-size N]\n"
    "                                   read a catalog (JSON on stdin) as a load would; print its counts\n"
    "  content list                     list the entries of a bundle (bytes on stdin) with their sizes";

// On empty input the insertion sets the string stream's failbit. That does not matter, as only
// str() is read afterwards and it gives an empty string.
std::string ReadStandardInput() {
    std::ostringstream bytes;
    bytes << std::cin.rdbuf();
    return bytes.str();
}

// args[0] is "build" itself, so SRC and OUT sit at 1 and 2 and the shortest valid vector has three
// elements.
int Build(const std::vector<std::string>& args) {
    if (args.size() < 3) {
        std::cerr << "usage: tamsel-tool content build SRC OUT [--id LOCATOR_ID] [--name CATALOG_NAME]\n";
        return 2;
    }
    ContentBuildOptions options;
    for (size_t i = 3; i < args.size(); ++i) {
        // The bound check keeps ++i inside the vector. An option in last place with no value fails
        // it and ends in the unknown option branch. When an option is repeated, the last value
        // wins.
        if (args[i] == "--id" && i + 1 < args.size()) {
            options.locatorId = args[++i];
        } else if (args[i] == "--name" && i + 1 < args.size()) {
            options.catalogName = args[++i];
        } else {
            std::cerr << "tamsel-tool content build: unknown option " << args[i] << "\n";
            return 2;
        }
    }
    ContentBuildResult result;
    try {
        result = BuildContent(args[1], args[2], options);
    } catch (const std::exception& e) {  // the builder reports its failures; this is a last guard
        // An exception is put in the same form as a reported failure, so the one check below
        // prints both.
        result.ok = false;
        result.error = e.what();
    }
    if (!result.ok) {
        std::cerr << "tamsel-tool content build: " << result.error << "\n";
        return 1;
    }
    std::cout << "wrote " << result.catalogPath << ": " << result.catalog.bundles.size() << " bundles, "
              << result.catalog.entries.size() << " entries\n";
    return 0;
}

// Takes plain digits only: "-1", "+5" and " 5" give none. The 18 character cap, leading zeros
// included, keeps the value at 999999999999999999 or less, below the int64_t maximum, so stoull
// cannot throw out_of_range.
std::optional<uint64_t> Number(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 18)
        return std::nullopt;
    return std::stoull(text);
}

int Check(const std::vector<std::string>& args) {
    CatalogLimits limits;
    // Options come in pairs, hence the step of 2. The value is tested before the name, so a
    // missing or bad value prints the usage text even when the option itself is unknown.
    for (size_t i = 1; i < args.size(); i += 2) {
        const auto value = i + 1 < args.size() ? Number(args[i + 1]) : std::nullopt;
        if (!value) {
            std::cerr << "usage: tamsel-tool " << kUsage << "\n";
            return 2;
        }
        if (args[i] == "--max-bundles") {
            limits.maxBundles = *value;
        } else if (args[i] == "--max-entries") {
            limits.maxEntries = *value;
        } else if (args[i] == "--max-dependencies") {
            limits.maxDependencies = *value;
        } else if (args[i] == "--max-bundle-size") {
            // The cast keeps the value because Number stops at 18 digits.
            limits.maxBundleSize = static_cast<int64_t>(*value);
        } else {
            std::cerr << "tamsel-tool content check: unknown option " << args[i] << "\n";
            return 2;
        }
    }
    CatalogData catalog;
    std::string error;
    std::vector<std::vector<size_t>> needed;
    // NeededBundles runs only on a catalog that parsed, since || stops at the first failure. Both
    // write to the same error text, so one message covers either step.
    if (!ParseCatalog(ReadStandardInput(), catalog, error, limits) ||
        !NeededBundles(catalog, limits.maxDependencies, needed, error)) {
        std::cerr << "tamsel-tool content check: " << error << "\n";
        return 1;
    }
    size_t dependencies = 0;
    int64_t bytes = 0;
    // Each list counts as its length less one. Lists of 3, 1 and 0 elements add 2 + 0 + 0 = 2;
    // without the empty test the unsigned 0 - 1 would wrap to a huge number.
    for (const auto& list : needed) dependencies += list.empty() ? 0 : list.size() - 1;
    for (const auto& bundle : catalog.bundles) bytes = AddByteCounts(bytes, bundle.size);
    const nlohmann::json summary = {{"locatorId", catalog.locatorId},
                                    {"bundles", catalog.bundles.size()},
                                    {"entries", catalog.entries.size()},
                                    {"dependencies", dependencies},
                                    {"bytes", bytes}};
    std::cout << summary.dump() << "\n";
    return 0;
}

int List() {
    std::string error;
    const auto archive = BundleArchive::Read(ReadStandardInput(), error);
    if (!archive) {
        std::cerr << "tamsel-tool content list: " << error << "\n";
        return 1;
    }
    // Made an object at once, so that an archive with no entries prints {} and not null.
    nlohmann::json sizes = nlohmann::json::object();
    for (const auto& [name, bytes] : archive->entries()) sizes[name] = bytes.size();
    // Names are checked to be UTF-8 nowhere in the archive: shown with replacement characters.
    std::cout << sizes.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return 0;
}

int RunContent(const std::vector<std::string>& args) {
    const std::string command = args.empty() ? "" : args[0];
    if (command == "build") return Build(args);
    if (command == "check") return Check(args);
    // The size test turns away extra arguments, such as a file name, with the usage text instead
    // of waiting on standard input.
    if (command == "list" && args.size() == 1) return List();
    std::cerr << "usage: tamsel-tool " << kUsage << "\n";
    return 2;
}

const tamsel::tool::ToolCommand kContent{"content", kUsage, RunContent};

}  // namespace
