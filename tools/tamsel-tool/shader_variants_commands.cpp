// tamsel-tool shader-variants: a shader variant collection (.shadervariants JSON) read as the
// start-up's warm-up reads it; each shader's variants as JSON on standard output.
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/catalog/ShaderVariantCollection.h"
#include "tools/tamsel-tool/ToolCommand.h"
#include "tools/tamsel-tool/ToolInput.h"

namespace {

// RunShaderVariants loads the whole input, has ShaderVariantCollection parse it, and regroups the
// flat list of variants by shader before printing one JSON object with the counts.
constexpr const char* kShaderVariantsUsage =
    "shader-variants read FILE|-   the shaders and keyword sets of a variant collection (.shadervariants JSON)";

int RunShaderVariants(const std::vector<std::string>& args) {
    if (args.size() != 2 || args[0] != "read") {
        std::cerr << "usage: tamsel-tool " << kShaderVariantsUsage << "\n";
        return 2;
    }
    std::string bytes, error;
    if (!tamsel::tool::ReadInput(args[1], bytes)) {
        return tamsel::tool::ToolError("shader-variants", "cannot read " + args[1]);
    }
    // The path is passed along with the bytes; when parsing fails there is no collection, and
    // error holds the text to print.
    const auto collection = Tamsel::Catalog::ShaderVariantCollection::FromBytes(args[1], bytes, error);
    if (!collection) return tamsel::tool::ToolError("shader-variants", error);
    nlohmann::ordered_json shaders = nlohmann::ordered_json::object();
    // The first variant of a shader creates its entry, and push_back turns that null entry into an
    // array. Variants (A, k1), (B, k2), (A, k3) give {"A": [k1, k3], "B": [k2]}, with shaders in
    // order of first appearance.
    for (const auto& variant : collection->variants()) shaders[variant.shader].push_back(variant.keywords);
    std::cout << nlohmann::ordered_json{{"shaders", collection->shaderCount()},
                                        {"variants", collection->variantCount()},
                                        {"keywords", shaders}}
                     .dump()
              << "\n";
    return 0;
}

const tamsel::tool::ToolCommand kShaderVariants{"shader-variants", kShaderVariantsUsage, RunShaderVariants};

}  // namespace
