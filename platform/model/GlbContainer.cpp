/*
 * Refuses a glTF binary at the first rule it breaks, working from the outside in: overall size,
 * header, chunk bounds, then the parsed JSON. The byte checks must come first, because each one
 * makes the reads after it stay inside the input. The JSON checks then compare list lengths with
 * the limits, turn away external URIs and prove that images in buffer views lie inside their
 * buffers. The helpers share one convention: they return true to go on, or set `error` and return
 * false. On success `error` is left untouched.
 */
#include "platform/model/GlbContainer.h"

#include <cstring>

#include <nlohmann/json.hpp>

namespace Tamsel::Model {
namespace {

// Builds the value from the highest byte down, so the result doesn't depend on the host's byte
// order: bytes 67 6C 54 46 give 0x46546C67. The caller must make sure that four bytes exist at
// `at`.
uint32_t ReadLe32(std::string_view bytes, size_t at) {
    uint32_t v = 0;
    // The cast matters where char is signed: a byte of 0x80 or more would otherwise sign-extend
    // and set all the higher bits.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return v;
}

// An absent list passes, since it counts as empty. A list exactly at the limit passes too.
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

// Values of the wrong shape are skipped here, not refused; only a present `uri` is judged.
bool CheckUris(const nlohmann::json& root, const char* key, std::string& error) {
    auto it = root.find(key);
    if (it == root.end() || !it->is_array()) return true;
    for (size_t i = 0; i < it->size(); ++i) {
        const auto& item = (*it)[i];
        if (!item.is_object()) continue;
        auto uri = item.find("uri");
        // No URI means the data is elsewhere in the container, as with a buffer held in the binary
        // chunk.
        if (uri == item.end()) continue;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test that doesn't scan a long URI.
        if (!uri->is_string() || uri->get_ref<const std::string&>().rfind("data:", 0) != 0) {
            error = std::string(key) + "[" + std::to_string(i) + "] names an external URI; a model must carry its data";
            return false;
        }
    }
    return true;
}

// An unsigned whole number at `key` (absent: `fallback`); false for anything else.
bool Unsigned(const nlohmann::json& object, const char* key, uint64_t fallback, uint64_t& out) {
    auto it = object.find(key);
    if (it == object.end()) {
        out = fallback;
        return true;
    }
    if (!it->is_number_unsigned()) return false;
    out = it->get<uint64_t>();
    return true;
}

// Images stored in buffer views: tinygltf hands their bytes to the image reader without
// checking that the view lies inside its buffer, so that is checked here first. (A buffer's
// data always has its stated byteLength once tinygltf has read it.)
bool CheckImageViews(const nlohmann::json& root, std::string& error) {
    auto images = root.find("images");
    if (images == root.end() || !images->is_array()) return true;
    // Stands in for a missing or malformed list, so that every index into it is out of range and
    // the image is refused below.
    const nlohmann::json empty = nlohmann::json::array();
    const auto& views = root.contains("bufferViews") && root["bufferViews"].is_array() ? root["bufferViews"] : empty;
    const auto& buffers = root.contains("buffers") && root["buffers"].is_array() ? root["buffers"] : empty;
    for (size_t i = 0; i < images->size(); ++i) {
        const auto& image = (*images)[i];
        if (!image.is_object() || !image.contains("bufferView")) continue;
        const std::string what = "images[" + std::to_string(i) + "]";
        uint64_t view = 0, buffer = 0, offset = 0, length = 0, bufferLength = 0;
        // `Unsigned` turns down negative and fractional numbers, so the index can be compared with
        // the list size directly.
        if (!Unsigned(image, "bufferView", 0, view) || view >= views.size() || !views[view].is_object()) {
            error = what + " names a missing buffer view";
            return false;
        }
        const auto& v = views[view];
        // UINT64_MAX marks a required field that is absent; only `byteOffset` has a real default,
        // 0. The offset is tested before the subtraction, which therefore can't wrap, while offset
        // + length could. With a buffer of 100, an offset of 90 and a length of 20, 20 > 10
        // refuses the view.
        if (!Unsigned(v, "buffer", UINT64_MAX, buffer) || buffer >= buffers.size() || !buffers[buffer].is_object() ||
            !Unsigned(v, "byteOffset", 0, offset) || !Unsigned(v, "byteLength", UINT64_MAX, length) ||
            !Unsigned(buffers[buffer], "byteLength", UINT64_MAX, bufferLength) || length == UINT64_MAX ||
            bufferLength == UINT64_MAX || offset > bufferLength || length > bufferLength - offset) {
            error = what + " lies in a buffer view outside its buffer";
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
    // 20 bytes are the 12-byte header and the first chunk's 8-byte header, so the fixed reads up
    // to offset 16 are in range.
    if (bytes.size() < 20 || ReadLe32(bytes, 0) != kGlbMagic) {
        error = "not a glTF binary (no glTF header)";
        return false;
    }
    if (ReadLe32(bytes, 4) != 2) {
        error = "glTF binary version " + std::to_string(ReadLe32(bytes, 4)) + " is not 2";
        return false;
    }
    // Held in 64 bits, as are the chunk lengths, so that sums such as 20 + jsonLength can't wrap
    // round and slip under the total.
    const uint64_t total = ReadLe32(bytes, 8);
    if (total != bytes.size()) {
        error =
            "the glTF header gives " + std::to_string(total) + " bytes for a file of " + std::to_string(bytes.size());
        return false;
    }
    const uint64_t jsonLength = ReadLe32(bytes, 12);
    if (ReadLe32(bytes, 16) != kGlbJsonChunk || jsonLength == 0 || 20 + jsonLength > total) {
        error = "the glTF binary does not start with a whole JSON chunk";
        return false;
    }
    size_t at = 20 + static_cast<size_t>(jsonLength);
    // A file that ends right after its JSON chunk is accepted, as the binary chunk is optional.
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
    // The last argument turns exceptions off: bad JSON comes back as a discarded value, tested
    // next.
    const nlohmann::json root =
        nlohmann::json::parse(bytes.substr(20, static_cast<size_t>(jsonLength)), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "the JSON chunk of the glTF binary is not a JSON object";
        return false;
    }
    // The chain stops at the first failure, so `error` names that one. Textures share the image
    // limit and skins the mesh limit; the other lists have fixed caps, such as 65536 accessors.
    // The counts come before the walks over buffers and images, which bounds the work those do.
    return CheckCount(root, "nodes", limits.maxNodes, error) && CheckCount(root, "meshes", limits.maxMeshes, error) &&
           CheckCount(root, "materials", limits.maxMaterials, error) &&
           CheckCount(root, "images", limits.maxImages, error) &&
           CheckCount(root, "textures", limits.maxImages, error) &&
           CheckCount(root, "skins", limits.maxMeshes, error) && CheckCount(root, "accessors", 1 << 16, error) &&
           CheckCount(root, "bufferViews", 1 << 16, error) && CheckCount(root, "buffers", 1 << 10, error) &&
           CheckCount(root, "animations", 1 << 12, error) && CheckUris(root, "buffers", error) &&
           CheckUris(root, "images", error) && CheckImageViews(root, error);
}

}  // namespace Tamsel::Model
