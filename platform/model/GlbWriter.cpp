/*
 * Collects array data in one growing byte string while a JSON document records where each piece
 * lies, then joins the two into a .glb. Each Add method appends its bytes through `AddView` and
 * returns the index of its new entry, which the caller puts into the document. `Finish` pads both
 * parts, fills in buffer 0 and writes the header and chunks. Views refer to buffer 0 from the
 * start, though its length is set only in `Finish`.
 */
#include "platform/model/GlbWriter.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/model/GlbContainer.h"

namespace Tamsel::Model {
namespace {

// Components per element. It is never 0, since AddAccessor divides by it and takes remainders with
// it.
int Width(const std::string& type) {
    if (type == "SCALAR") return 1;
    if (type == "VEC2") return 2;
    if (type == "VEC3") return 3;
    if (type == "VEC4") return 4;
    if (type == "MAT4") return 16;
    return 1;
}

// Lowest byte first whatever the host's order, the mirror of ReadLe32 in the container check.
void PutLe32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

GlbWriter::GlbWriter() { document_ = {{"asset", {{"version", "2.0"}, {"generator", "tamsel3d"}}}}; }

int GlbWriter::AddView(const void* data, size_t bytes) {
    while (binary_.size() % 4) binary_.push_back('\0');
    // Taken after the padding, so that the view starts on a multiple of four: with 6 bytes already
    // held, two zeros are added and the offset is 8.
    const size_t offset = binary_.size();
    binary_.append(static_cast<const char*>(data), bytes);
    // The first use creates a null entry, which push_back turns into a list; callers need not set
    // it up.
    auto& views = document_["bufferViews"];
    views.push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}});
    return static_cast<int>(views.size()) - 1;
}

// `values` is flat, and the count is in elements: 12 floats as VEC3 make 4.
int GlbWriter::AddAccessor(const std::vector<float>& values, const std::string& type, bool withBounds) {
    const int width = Width(type);
    const int view = AddView(values.data(), values.size() * sizeof(float));
    nlohmann::json accessor = {{"bufferView", view},
                               {"componentType", 5126},
                               {"count", values.size() / static_cast<size_t>(width)},
                               {"type", type}};
    if (withBounds) {
        std::vector<float> lo(static_cast<size_t>(width), std::numeric_limits<float>::max());
        // Starts from the negated maximum because numeric_limits<float>::min() is the smallest
        // positive normal value, which would be wrong for negative data.
        std::vector<float> hi(static_cast<size_t>(width), -std::numeric_limits<float>::max());
        for (size_t i = 0; i < values.size(); ++i) {
            // The remainder picks the component: (1, 5, 2) and (-3, 0, 4) as VEC3 give min (-3, 0,
            // 2) and max (1, 5, 4).
            lo[i % static_cast<size_t>(width)] = std::min(lo[i % static_cast<size_t>(width)], values[i]);
            hi[i % static_cast<size_t>(width)] = std::max(hi[i % static_cast<size_t>(width)], values[i]);
        }
        accessor["min"] = lo;
        accessor["max"] = hi;
    }
    auto& accessors = document_["accessors"];
    accessors.push_back(accessor);
    return static_cast<int>(accessors.size()) - 1;
}

int GlbWriter::AddAccessor(const std::vector<uint32_t>& values, const std::string& type, int componentType) {
    const size_t size = componentType == 5121 ? 1 : componentType == 5123 ? 2 : 4;
    std::string bytes(values.size() * size, '\0');
    // Copies only the low bytes of each value, so values must fit the component type: 300 stored
    // as 5121 would become 44.
    for (size_t i = 0; i < values.size(); ++i) std::memcpy(&bytes[i * size], &values[i], size);  // little-endian host
    const int view = AddView(bytes.data(), bytes.size());
    auto& accessors = document_["accessors"];
    accessors.push_back({{"bufferView", view},
                         {"componentType", componentType},
                         {"count", values.size() / static_cast<size_t>(Width(type))},
                         {"type", type}});
    return static_cast<int>(accessors.size()) - 1;
}

// The image refers to a buffer view and has no URI, the form that CheckImageViews tests.
int GlbWriter::AddImage(const std::string& encoded, const std::string& mimeType, const std::string& name) {
    const int view = AddView(encoded.data(), encoded.size());
    auto& images = document_["images"];
    nlohmann::json image = {{"bufferView", view}, {"mimeType", mimeType}};
    if (!name.empty()) image["name"] = name;
    images.push_back(image);
    return static_cast<int>(images.size()) - 1;
}

std::string GlbWriter::Finish() const {
    // Works on copies, so the writer is unchanged and more data can be added before another call.
    nlohmann::json doc = document_;
    std::string bin = binary_;
    while (bin.size() % 4) bin.push_back('\0');
    // Buffer 0 is the binary chunk; further buffers are the caller's.
    if (!bin.empty()) doc["buffers"][0] = {{"byteLength", bin.size()}};
    // Must follow the entry for buffer 0, as the text has to contain its padded length. The text
    // is then padded with spaces, which JSON ignores at its end.
    std::string json = doc.dump();
    while (json.size() % 4) json.push_back(' ');
    std::string out;
    PutLe32(out, kGlbMagic);
    PutLe32(out, 2);
    // The header, 8 bytes for each chunk's own header, and the padded contents. JSON of 104 bytes
    // and 8 of data give 12 + 8 + 104 + 8 + 8 = 140, which CheckGlbContainer compares with the
    // file's size.
    const size_t total = 12 + 8 + json.size() + (bin.empty() ? 0 : 8 + bin.size());
    PutLe32(out, static_cast<uint32_t>(total));
    PutLe32(out, static_cast<uint32_t>(json.size()));
    PutLe32(out, kGlbJsonChunk);
    out += json;
    if (!bin.empty()) {
        PutLe32(out, static_cast<uint32_t>(bin.size()));
        PutLe32(out, kGlbBinChunk);
        out += bin;
    }
    return out;
}

}  // namespace Tamsel::Model
