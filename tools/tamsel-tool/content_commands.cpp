// tamsel-tool content: builds catalogs and bundles from a content folder.
#include <exception>
#include <iostream>

#include "platform/catalog/ContentBuilder.h"
#include "tools/tamsel-tool/ToolCommand.h"

namespace {

int RunContent(const std::vector<std::string>& args) {
    if (args.size() < 3 || args[0] != "build") {
        std::cerr << "usage: tamsel-tool content build SRC OUT [--id LOCATOR_ID] [--name CATALOG_NAME]\n";
        return 2;
    }
    Tamsel::Catalog::ContentBuildOptions options;
    for (size_t i = 3; i < args.size(); ++i) {
        if (args[i] == "--id" && i + 1 < args.size()) {
            options.locatorId = args[++i];
        } else if (args[i] == "--name" && i + 1 < args.size()) {
            options.catalogName = args[++i];
        } else {
            std::cerr << "tamsel-tool content build: unknown option " << args[i] << "\n";
            return 2;
        }
    }
    Tamsel::Catalog::ContentBuildResult result;
    try {
        result = Tamsel::Catalog::BuildContent(args[1], args[2], options);
    } catch (const std::exception& e) {  // the builder reports its failures; this is a last guard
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

const tamsel::tool::ToolCommand kContent{
    "content", "content build SRC OUT [--id LOCATOR_ID] [--name CATALOG_NAME]  pack a content folder", RunContent};

}  // namespace
