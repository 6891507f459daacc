// Shader assets read straight from a folder (the demo content's, for tools and tests).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/catalog/DataAsset.h"
#include "platform/render/Shader.h"

namespace Tamsel::Render {

int RegisterShaderAssets(const std::string& folder, std::string& error) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".asset") files.push_back(entry.path());
    }
    if (ec) {
        error = "cannot list " + folder + ": " + ec.message();
        return -1;
    }
    // A directory is listed in no particular order; sorting fixes which asset wins when two carry
    // the same shader name, since the later one replaces the earlier.
    std::sort(files.begin(), files.end());
    int registered = 0;
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        auto asset = Catalog::ReadDataAsset(path.filename().string(), text.str(), error);
        auto shader = std::dynamic_pointer_cast<ShaderAsset>(asset);
        // The cast gives null both for a failed read and for another kind of asset, so the asset
        // itself is tested first. Shaders registered before a failure stay registered.
        if (!asset) return -1;
        if (!shader) continue;  // another kind of data asset
        shader->Register();
        ++registered;
    }
    return registered;
}

}  // namespace Tamsel::Render
