// tamsel-tool asset: a data asset (.asset JSON) read as the module reads it; its class and
// name as JSON on standard output.
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/catalog/DataAsset.h"
#include "tools/tamsel-tool/ToolCommand.h"
#include "tools/tamsel-tool/ToolInput.h"

namespace {

constexpr const char* kAssetUsage =
    "asset read FILE|-      the class and name of a data asset (.asset JSON; - reads it from stdin)";

int RunAsset(const std::vector<std::string>& args) {
    if (args.size() != 2 || args[0] != "read") {
        std::cerr << "usage: tamsel-tool " << kAssetUsage << "\n";
        return 2;
    }
    std::string bytes, error;
    if (!tamsel::tool::ReadInput(args[1], bytes)) return tamsel::tool::ToolError("asset", "cannot read " + args[1]);
    auto asset = Tamsel::Catalog::ReadDataAsset(args[1] == "-" ? "asset" : args[1], bytes, error);
    if (!asset) return tamsel::tool::ToolError("asset", error);
    const auto root = nlohmann::ordered_json::parse(bytes, nullptr, false);
    std::cout << nlohmann::ordered_json{{"class", root.value("class", "")}, {"name", asset->name()}}.dump() << "\n";
    return 0;
}

const tamsel::tool::ToolCommand kAsset{"asset", kAssetUsage, RunAsset};

}  // namespace
