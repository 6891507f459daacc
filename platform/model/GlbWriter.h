// Writes glTF 2.0 binaries: a JSON document and one binary chunk. The caller fills the
// document (nodes, meshes, skins, ...) in glTF's own right-handed terms and adds its arrays
// through AddAccessor, which lays them out in the binary chunk.
//
//   GlbWriter glb;
//   int positions = glb.AddAccessor(FloatData(vertices), "VEC3");
//   glb.document()["meshes"].push_back({{"primitives", {{{"attributes", {{"POSITION", positions}}}}}}});
//   std::string bytes = glb.Finish();
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Tamsel::Model {

class GlbWriter {
public:
    GlbWriter();
    nlohmann::json& document() { return document_; }

    // Raw bytes as a buffer view (4-byte aligned); returns its index.
    int AddView(const void* data, size_t bytes);
    // An accessor over new data: floats (componentType 5126) or unsigned integers of 1, 2 or
    // 4 bytes (5121, 5123, 5125). Float accessors of positions get min and max.
    int AddAccessor(const std::vector<float>& values, const std::string& type, bool withBounds = false);
    int AddAccessor(const std::vector<uint32_t>& values, const std::string& type, int componentType);
    // An image from encoded bytes ("image/png" or "image/jpeg"); returns the image index.
    int AddImage(const std::string& encoded, const std::string& mimeType, const std::string& name = {});

    // The whole .glb file.
    std::string Finish() const;

private:
    nlohmann::json document_;
    std::string binary_;
};

}  // namespace Tamsel::Model
