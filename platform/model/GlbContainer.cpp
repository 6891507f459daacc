#include "platform/model/GlbContainer.h"

#include <cstring>

#include <nlohmann/json.hpp>

namespace Tamsel::Model {
namespace {

uint32_t ReadLe32(std::string_view bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return v;
}

bool CheckCount(const nlohmann::json& root, const char* key, int64_t limit, std::string& error) {
    auto it = root.find(key);
    if (it == root.end()) return true;
    if (!it->is_array()) {
        error = std::string("\"") + key + "\" is not a list";
        return false;
    }
    if (static_cast<int64_t>(it->size()) > limit) {
        error = std::string("the model holds ") + std::to_string(it->size()) + " " + key + ", over the limit of " +
                std::to_string(limit);
        return false;
    }
    return true;
}

bool CheckUris(const nlohmann::json& root, const char* key, std::string& error) {
    auto it = root.find(key);
    if (it == root.end() || !it->is_array()) return true;
    for (size_t i = 0; i < it->size(); ++i) {
        const auto& item = (*it)[i];
        if (!item.is_object()) continue;
        auto uri = item.find("uri");
        if (uri == item.end()) continue;
        if (!uri->is_string() || uri->get_ref<const std::string&>().rfind("data:", 0) != 0) {
            error = std::string(key) + "[" + std::to_string(i) + "] names an external URI; a model must carry its data";
            return false;
        }
    }
    return true;
}

}  // namespace

bool CheckGlbContainer(std::string_view bytes, const ModelLimits& limits, std::string& error) {
    if (bytes.size() > limits.maxBytes) {
        error = "the model is " + std::to_string(bytes.size()) + " bytes, over the limit of " +
                std::to_string(limits.maxBytes);
        return false;
    }
    if (bytes.size() < 20 || ReadLe32(bytes, 0) != kGlbMagic) {
        error = "not a glTF binary (no glTF header)";
        return false;
    }
    if (ReadLe32(bytes, 4) != 2) {
        error = "glTF binary version " + std::to_string(ReadLe32(bytes, 4)) + " is not 2";
        return false;
    }
    const uint64_t total = ReadLe32(bytes, 8);
    if (total != bytes.size()) {
        error = "the glTF header gives " + std::to_string(total) + " bytes for a file of " + std::to_string(bytes.size());
        return false;
    }
    const uint64_t jsonLength = ReadLe32(bytes, 12);
    if (ReadLe32(bytes, 16) != kGlbJsonChunk || jsonLength == 0 || 20 + jsonLength > total) {
        error = "the glTF binary does not start with a whole JSON chunk";
        return false;
    }
    size_t at = 20 + static_cast<size_t>(jsonLength);
    if (at < total) {
        if (total - at < 8) {
            error = "the glTF binary ends inside a chunk header";
            return false;
        }
        const uint64_t binLength = ReadLe32(bytes, at);
        if (ReadLe32(bytes, at + 4) != kGlbBinChunk || at + 8 + binLength > total) {
            error = "the second chunk of the glTF binary is not a whole BIN chunk";
            return false;
        }
    }
    const nlohmann::json root = nlohmann::json::parse(bytes.substr(20, static_cast<size_t>(jsonLength)), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "the JSON chunk of the glTF binary is not a JSON object";
        return false;
    }
    return CheckCount(root, "nodes", limits.maxNodes, error) && CheckCount(root, "meshes", limits.maxMeshes, error) &&
           CheckCount(root, "materials", limits.maxMaterials, error) &&
           CheckCount(root, "images", limits.maxImages, error) && CheckCount(root, "textures", limits.maxImages, error) &&
           CheckCount(root, "skins", limits.maxMeshes, error) && CheckCount(root, "accessors", 1 << 16, error) &&
           CheckCount(root, "bufferViews", 1 << 16, error) && CheckCount(root, "buffers", 1 << 10, error) &&
           CheckCount(root, "animations", 1 << 12, error) && CheckUris(root, "buffers", error) &&
           CheckUris(root, "images", error);
}

}  // namespace Tamsel::Model
