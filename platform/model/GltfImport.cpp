// Reading a glTF binary into a ModelAsset: tinygltf parses, this file checks every index,
// range and value and converts into the engine's left-handed meshes, skins and clips.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "platform/model/TinyGltfConfig.h"

#include "platform/engine/Pose.h"
#include "platform/mesh/AnimationClip.h"
#include "platform/mesh/Material.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/Texture2D.h"
#include "platform/model/GlbContainer.h"
#include "platform/model/ModelAsset.h"

namespace Tamsel::Model {

// Thrown inside the importer only; LoadGlb turns it into the error result.
struct ImportError {
    // The text holds only the reason, such as a missing index; LoadGlb puts the model's name in
    // front of it.
    std::string what;
};

namespace {

// The noreturn mark lets the checks below read as plain guards: the code after a failed test is
// never reached, so an index can be used right after its range check without an else branch.
[[noreturn]] void Fail(std::string what) { throw ImportError{std::move(what)}; }

// The mirror on x between glTF's right-handed and the engine's left-handed world.
glm::vec3 MirrorPoint(const glm::vec3& v) { return {-v.x, v.y, v.z}; }
// Mirroring on x keeps the turn about x and reverses the turns about y and z, so only y and z
// change sign. A turn of +90 degrees about y becomes -90 degrees about y, while the same turn
// about x stays as it is.
glm::quat MirrorRotation(const glm::quat& q) { return glm::quat(q.w, q.x, -q.y, -q.z); }
// The matrix is taken by value because it is edited in place and returned. ImportSkins uses this
// for bind matrices and CheckNodes for nodes that give a matrix.
glm::mat4 MirrorMatrix(glm::mat4 m) {
    // S * M * S with S = diag(-1, 1, 1, 1): negate row 0 and column 0 (the corner twice).
    for (int c = 0; c < 4; ++c) m[c][0] = -m[c][0];
    // Negating column 0 flips m[0][0] a second time, which restores its sign. A scale along x
    // therefore survives the mirror unchanged.
    m[0] = -m[0];
    return m;
}

// Image loader for tinygltf: keep the encoded bytes; platform/image decodes them later.
bool KeepImageBytes(tinygltf::Image* image, const int, std::string*, std::string*, int, int, const unsigned char* bytes,
                    int size, void*) {
    // The bytes are copied because the pointer belongs to the parser's call, while ImportTextures
    // reads image->image only after parsing has finished.
    image->image.assign(bytes, bytes + size);
    // This marks the image as raw encoded data, so its contents are not taken for decoded pixels.
    image->as_is = true;
    return true;
}

// Gives the bytes of one component. Zero stands for a type this importer can't read, and
// ReadAccessor turns it into a failure before the size is used as a divisor in the alignment
// check.
int ComponentSize(int componentType) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
        default: return 0;
    }
}

// Gives the numbers in one element, for instance 3 for a VEC3. As with ComponentSize, zero means
// unsupported and makes ReadAccessor fail.
int ComponentCount(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR: return 1;
        case TINYGLTF_TYPE_VEC2: return 2;
        case TINYGLTF_TYPE_VEC3: return 3;
        case TINYGLTF_TYPE_VEC4: return 4;
        case TINYGLTF_TYPE_MAT4: return 16;
        default: return 0;  // MAT2 and MAT3 carry column padding; nothing here reads them
    }
}

}  // namespace

// Converts one parsed model into one ModelAsset in a single pass. Each step fills a list of the
// asset whose indices match the glTF lists, except for meshes, which are numbered in the order
// nodes first use them. A problem leaves through Fail at once, so the asset may be half filled by
// then; LoadGlb drops it in that case.
class GltfImporter {
public:
    // The three references are kept, not copied, so the model, the limits and the asset must
    // outlive the importer. LoadGlb meets this by running a temporary importer over its own
    // locals.
    GltfImporter(const tinygltf::Model& gltf, const ModelLimits& limits, ModelAsset& out)
        : gltf_(gltf), limits_(limits), out_(out) {}

    // The order matters because later steps index what earlier ones filled. Materials look up
    // textures_, skins check their joints against nodes_, meshes need materials_, skins_ and
    // skinBindposes_, and animations need the node names and parents as well as the blend shape
    // counts of finished meshes.
    void Run() {
        CheckNodes();
        ImportTextures();
        ImportMaterials();
        ImportSkins();
        ImportNodesAndMeshes();
        ImportAnimations();
    }

private:
    // ------------------------------------------------------------ accessors

    // One accessor read as floats (normalised integers scaled into [0, 1] or [-1, 1]) or as
    // raw integers, after every byte of it was found inside its buffer.
    struct Read {
        // Counts elements, not numbers: ten VEC3 positions give a count of 10 and 30 values.
        size_t count = 0;
        int width = 0;
        // Flat list of count * width numbers, with component k of element i at i * width + k. A
        // double holds both a 32-bit unsigned index and a float exactly, so one type serves
        // geometry and indices.
        std::vector<double> values;
    };

    // Returns a reference into gltf_ after the range check. An optional accessor left at -1 fails
    // here too, so callers test for a negative index first when absence is allowed.
    const tinygltf::Accessor& AccessorAt(int index, const std::string& what) const {
        if (index < 0 || static_cast<size_t>(index) >= gltf_.accessors.size()) {
            Fail(what + " names accessor " + std::to_string(index) + ", which does not exist");
        }
        return gltf_.accessors[static_cast<size_t>(index)];
    }

    // The central reader for vertex data, indices, bind matrices and animation keys. The caller
    // lists the element and component types it can handle, and any other layout is refused. The
    // checks run from the accessor to its view to its buffer, and only then is the data touched,
    // so the copy loop needs no bounds test of its own.
    Read ReadAccessor(int index, const std::string& what, std::initializer_list<int> types,
                      std::initializer_list<int> componentTypes) {
        const auto& a = AccessorAt(index, what);
        const std::string name = what + " (accessor " + std::to_string(index) + ")";
        // The name is built before the checks so that each message carries both the purpose and
        // the accessor number.
        if (std::find(types.begin(), types.end(), a.type) == types.end()) Fail(name + " has the wrong element type");
        if (std::find(componentTypes.begin(), componentTypes.end(), a.componentType) == componentTypes.end()) {
            Fail(name + " has the wrong component type");
        }
        if (a.sparse.isSparse) Fail(name + " is sparse, which is not supported");
        const int width = ComponentCount(a.type);
        const int size = ComponentSize(a.componentType);
        if (width == 0 || size == 0) Fail(name + " has an unsupported layout");
        // Without a buffer view the values are zeros and no bytes bound the count, so it is
        // capped on its own; with one, the bytes it must lie in bound it below.
        if (a.count == 0 || a.count * static_cast<size_t>(width) > static_cast<size_t>(1) << 24) {
            Fail(name + " has an invalid count");
        }
        Read read;
        read.count = a.count;
        read.width = width;
        // A negative view index means the accessor names no bytes, and glTF defines its content as
        // zeros. The result has the same shape as a normal read, so callers don't need to tell the
        // two apart.
        if (a.bufferView < 0) {
            read.values.assign(a.count * static_cast<size_t>(width), 0.0);
            return read;
        }
        if (static_cast<size_t>(a.bufferView) >= gltf_.bufferViews.size()) Fail(name + " names a missing buffer view");
        const auto& view = gltf_.bufferViews[static_cast<size_t>(a.bufferView)];
        if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= gltf_.buffers.size()) {
            Fail(name + " lies in a missing buffer");
        }
        const auto& buffer = gltf_.buffers[static_cast<size_t>(view.buffer)].data;
        // Written as a subtraction after the first comparison, so byteOffset + byteLength is never
        // formed and cannot wrap around.
        if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset) {
            Fail(name + " lies in a buffer view past the end of its buffer");
        }
        const size_t element = static_cast<size_t>(width) * static_cast<size_t>(size);
        // A byteStride of 0 means tightly packed elements. In interleaved data the stride is
        // larger: a float VEC3 takes 12 bytes but may repeat every 32.
        const size_t stride = view.byteStride ? view.byteStride : element;
        if (stride < element) Fail(name + " has a stride smaller than its elements");
        // Offset of the last element from the start of the view. Only this one has to fit, because
        // the others lie before it.
        const size_t last = a.byteOffset + stride * (a.count - 1);
        // The last element needs its own bytes but no full stride after it. With a 36 byte view of
        // packed float VEC3s, three elements give last = 24 and 12 <= 36 - 24, which passes; four
        // give last = 36, leaving 0 bytes for 12, which fails. The count comparison bounds the
        // product, so a wrapped value of last cannot slip through.
        if (a.byteOffset > view.byteLength || (a.count - 1) > (view.byteLength / stride) || last > view.byteLength ||
            element > view.byteLength - last) {
            Fail(name + " reaches past the end of its buffer view");
        }
        // glTF asks for an accessor to start at a multiple of its component size. The reads below
        // use memcpy and would cope with other addresses, so this enforces the format and not a
        // need of the loop.
        if ((a.byteOffset + view.byteOffset) % static_cast<size_t>(size) != 0) Fail(name + " is not aligned");
        read.values.assign(a.count * static_cast<size_t>(width), 0.0);
        const unsigned char* base = buffer.data() + view.byteOffset + a.byteOffset;
        for (size_t i = 0; i < a.count; ++i) {
            // Elements are a stride apart, but the components within one element lie directly next
            // to each other.
            const unsigned char* e = base + i * stride;
            for (int k = 0; k < width; ++k) {
                double v = 0;
                const unsigned char* p = e + static_cast<size_t>(k) * static_cast<size_t>(size);
                switch (a.componentType) {
                    case TINYGLTF_COMPONENT_TYPE_BYTE: {
                        int8_t x;
                        std::memcpy(&x, p, 1);
                        // Signed integers reach one step further down than up: -128 / 127 is about
                        // -1.008, so the result is clamped to -1. The 16-bit case below does the
                        // same with -32768.
                        v = a.normalized ? std::max(x / 127.0, -1.0) : x;
                        break;
                    }
                    // Without the normalized flag the plain number is kept, as joint numbers and
                    // indices need; with it, 255 becomes 1.0.
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = a.normalized ? p[0] / 255.0 : p[0]; break;
                    case TINYGLTF_COMPONENT_TYPE_SHORT: {
                        int16_t x;
                        std::memcpy(&x, p, 2);
                        v = a.normalized ? std::max(x / 32767.0, -1.0) : x;
                        break;
                    }
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                        uint16_t x;
                        std::memcpy(&x, p, 2);
                        v = a.normalized ? x / 65535.0 : x;
                        break;
                    }
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                        uint32_t x;
                        std::memcpy(&x, p, 4);
                        v = x;
                        break;
                    }
                    case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                        float x;
                        std::memcpy(&x, p, 4);
                        // Checked here once so that users of float data can compare and sort
                        // without thinking about NaN. A NaN bone weight, for example, would pass
                        // the test for negative weights in ReadInfluences.
                        if (!std::isfinite(x)) Fail(name + " holds a value that is not finite");
                        v = x;
                        break;
                    }
                }
                read.values[i * static_cast<size_t>(width) + static_cast<size_t>(k)] = v;
            }
        }
        return read;
    }

    // For attributes that run in step with the vertices. The count passed in is that of the
    // primitive's POSITION accessor, and a mismatch fails, so the result has exactly that many
    // entries. Values are returned as stored; callers apply MirrorPoint.
    std::vector<glm::vec3> ReadVec3(int index, const std::string& what, size_t count) {
        const Read r = ReadAccessor(index, what, {TINYGLTF_TYPE_VEC3}, {TINYGLTF_COMPONENT_TYPE_FLOAT});
        if (r.count != count)
            Fail(what + " has " + std::to_string(r.count) + " entries for " + std::to_string(count) + " vertices");
        std::vector<glm::vec3> out(count);
        for (size_t i = 0; i < count; ++i) {
            out[i] = glm::vec3(r.values[i * 3], r.values[i * 3 + 1], r.values[i * 3 + 2]);
        }
        return out;
    }

    // ------------------------------------------------------------ nodes

    void CheckNodes() {
        // Builds the node tree in three stages: parents and children first, then the roots, then
        // names and poses. Later steps rely on its promises: each parent chain ends, names are not
        // empty, and the mesh and skin numbers on nodes exist.
        const size_t n = gltf_.nodes.size();
        if (n == 0) Fail("the model has no nodes");
        // Sized once up front, so the node indices of glTF stay valid in out_.nodes_ and a child
        // may be linked before its own turn comes.
        out_.nodes_.resize(n);
        for (size_t i = 0; i < n; ++i) {
            for (int child : gltf_.nodes[i].children) {
                if (child < 0 || static_cast<size_t>(child) >= n) {
                    Fail("node " + std::to_string(i) + " names child " + std::to_string(child) +
                         ", which does not exist");
                }
                auto& c = out_.nodes_[static_cast<size_t>(child)];
                // A parent that is already set means a second claim on the node. This also catches
                // a child listed twice by the same parent, since the first mention has set the
                // parent.
                if (c.parent >= 0 || static_cast<size_t>(child) == i) {
                    Fail("node " + std::to_string(child) +
                         " has more than one parent or is its own child (a node cycle)");
                }
                c.parent = static_cast<int>(i);
                out_.nodes_[i].children.push_back(child);
            }
        }
        // With one parent each, a cycle is a chain that never reaches a root.
        for (size_t i = 0; i < n; ++i) {
            size_t steps = 0;
            for (int p = out_.nodes_[i].parent; p >= 0; p = out_.nodes_[static_cast<size_t>(p)].parent) {
                // A chain without repeats has fewer than n steps. With two nodes that are each
                // other's parent, n is 2 and the third step exceeds it, which ends the walk.
                if (++steps > n) Fail("node " + std::to_string(i) + " lies on a node cycle");
            }
        }
        std::vector<int> roots;
        // The scene named by the file wins, then scene 0. Without any scene, -1 leads to the
        // branch that takes each node without a parent as a root.
        const int sceneIndex = gltf_.defaultScene >= 0 ? gltf_.defaultScene : (gltf_.scenes.empty() ? -1 : 0);
        if (sceneIndex >= 0) {
            if (static_cast<size_t>(sceneIndex) >= gltf_.scenes.size()) Fail("the default scene does not exist");
            for (int node : gltf_.scenes[static_cast<size_t>(sceneIndex)].nodes) {
                if (node < 0 || static_cast<size_t>(node) >= n)
                    Fail("the scene names node " + std::to_string(node) + ", which does not exist");
                // A root with a parent would be reachable twice, once as a root and once through
                // its parent.
                if (out_.nodes_[static_cast<size_t>(node)].parent >= 0)
                    Fail("the scene lists node " + std::to_string(node) + ", which has a parent");
                if (std::find(roots.begin(), roots.end(), node) != roots.end())
                    Fail("the scene lists node " + std::to_string(node) + " twice");
                roots.push_back(node);
            }
        } else {
            // This runs after the parents have been linked, as a node listed early may still get
            // its parent from a later one.
            for (size_t i = 0; i < n; ++i) {
                if (out_.nodes_[i].parent < 0) roots.push_back(static_cast<int>(i));
            }
        }
        out_.roots_ = std::move(roots);

        for (size_t i = 0; i < n; ++i) {
            const auto& g = gltf_.nodes[i];
            auto& node = out_.nodes_[i];
            // Nameless nodes get a name from their index. PathOf depends on this, because
            // animation channels find their node through the names on the path.
            node.name = g.name.empty() ? "node" + std::to_string(i) : g.name;
            const std::string what = "node " + std::to_string(i) + " (" + node.name + ")";
            auto finite = [&](const std::vector<double>& values) {
                for (double v : values) {
                    // The test is made after narrowing to float, since the engine's poses are
                    // floats: 1e300 is finite as a double but not as a float.
                    if (!std::isfinite(static_cast<float>(v))) Fail(what + " has a pose value that is not finite");
                }
            };
            finite(g.translation);
            finite(g.rotation);
            finite(g.scale);
            finite(g.matrix);
            // A node gives either a matrix or separate translation, rotation and scale. A full
            // matrix of 16 numbers takes precedence, and the separate fields are then not read.
            if (g.matrix.size() == 16) {
                glm::mat4 m;
                for (int c = 0; c < 4; ++c) {
                    // The 16 numbers are stored column by column, so elements 12 to 14 are the
                    // translation and land in m[3].
                    for (int r = 0; r < 4; ++r) m[c][r] = static_cast<float>(g.matrix[static_cast<size_t>(c * 4 + r)]);
                }
                // Mirrored before it is taken apart, so position, rotation and scale come out in
                // the engine's space and need no further sign changes.
                m = MirrorMatrix(m);
                node.position = Engine::MatrixPosition(m);
                node.rotation = Engine::MatrixRotation(m);
                node.scale = Engine::MatrixScale(m);
            } else {
                if (g.translation.size() == 3) {
                    node.position = MirrorPoint(glm::vec3(g.translation[0], g.translation[1], g.translation[2]));
                }
                if (g.rotation.size() == 4) {
                    // glTF stores a quaternion as x, y, z, w, while this constructor takes w
                    // first, hence element 3 in front.
                    glm::quat q(static_cast<float>(g.rotation[3]), static_cast<float>(g.rotation[0]),
                                static_cast<float>(g.rotation[1]), static_cast<float>(g.rotation[2]));
                    // A quaternion of length zero has no direction, and normalising it would
                    // divide by zero.
                    if (glm::length(q) < 1e-6f) Fail(what + " has a zero rotation");
                    node.rotation = MirrorRotation(glm::normalize(q));
                }
                // Scale is not mirrored: for a diagonal scale the two sign flips on x cancel out.
                // A part whose array has the wrong length leaves the node's default in place.
                if (g.scale.size() == 3) node.scale = glm::vec3(g.scale[0], g.scale[1], g.scale[2]);
            }
            // The numbers are checked here because MeshFor and ConvertMesh later index the mesh
            // and skin lists with them directly.
            if (g.mesh >= 0 && static_cast<size_t>(g.mesh) >= gltf_.meshes.size()) Fail(what + " names a missing mesh");
            if (g.skin >= 0 && static_cast<size_t>(g.skin) >= gltf_.skins.size()) Fail(what + " names a missing skin");
            if (g.skin >= 0 && g.mesh < 0) Fail(what + " has a skin but no mesh");
        }
    }

    // ------------------------------------------------------------ textures and materials

    void ImportTextures() {
        // One decoded texture per glTF image. Textures that name the same image share the one
        // object, so an image is decoded once however many textures use it.
        std::vector<std::shared_ptr<Engine::Texture2D>> images(gltf_.images.size());
        for (size_t i = 0; i < gltf_.images.size(); ++i) {
            const auto& image = gltf_.images[i];
            const std::string what = "image " + std::to_string(i);
            std::string bytes;
            // These are the encoded bytes that KeepImageBytes stored during parsing. An image left
            // without bytes fails the import instead of giving an empty texture.
            if (!image.image.empty()) {
                bytes.assign(image.image.begin(), image.image.end());
            } else {
                Fail(what + " carries no data");
            }
            Image::Image decoded;
            std::string error;
            // The caller's image limits are passed on to the decoder, and its own message is added
            // after the image number.
            if (!Image::DecodeImage(bytes, decoded, error, limits_.imageLimits)) Fail(what + ": " + error);
            images[i] = std::make_shared<Engine::Texture2D>(image.name.empty() ? what : image.name, std::move(decoded));
        }
        for (size_t i = 0; i < gltf_.textures.size(); ++i) {
            const int source = gltf_.textures[i].source;
            if (source < 0 || static_cast<size_t>(source) >= images.size()) {
                Fail("texture " + std::to_string(i) + " names a missing image");
            }
            // Pushed in glTF order, so a material's texture index can be used on textures_
            // unchanged.
            out_.textures_.push_back(images[static_cast<size_t>(source)]);
        }
    }

    void ImportMaterials() {
        for (size_t i = 0; i < gltf_.materials.size(); ++i) {
            const auto& g = gltf_.materials[i];
            auto material =
                std::make_shared<Engine::Material>(g.name.empty() ? "material" + std::to_string(i) : g.name, "Lit");
            const auto& f = g.pbrMetallicRoughness.baseColorFactor;
            // Without four numbers the material keeps its default colour. Values outside 0 to 1
            // are passed on as they are; only those that don't fit a finite float are refused.
            if (f.size() == 4) {
                for (double v : f) {
                    if (!std::isfinite(static_cast<float>(v)))
                        Fail("material " + std::to_string(i) + " has a colour that is not finite");
                }
                material->set_color(glm::vec4(f[0], f[1], f[2], f[3]));
            }
            const int texture = g.pbrMetallicRoughness.baseColorTexture.index;
            if (texture >= 0) {
                // Compared with textures_, which is why ImportTextures has to run first. A
                // negative index means the material has no texture.
                if (static_cast<size_t>(texture) >= out_.textures_.size()) {
                    Fail("material " + std::to_string(i) + " names a missing texture");
                }
                material->set_mainTexture(out_.textures_[static_cast<size_t>(texture)]);
            }
            // An opaque material sets neither of the two alpha values. The cutoff is only passed
            // on for MASK, where it decides which pixels are drawn.
            if (g.alphaMode == "BLEND") material->SetFloat("_Blend", 1.0f);
            if (g.alphaMode == "MASK") material->SetFloat("_Cutoff", static_cast<float>(g.alphaCutoff));
            if (g.doubleSided) material->SetFloat("_DoubleSided", 1.0f);
            // The position in materials_ equals the glTF index, which ConvertMesh stores for each
            // submesh.
            out_.materials_.push_back(std::move(material));
        }
    }

    // ------------------------------------------------------------ skins

    void ImportSkins() {
        for (size_t s = 0; s < gltf_.skins.size(); ++s) {
            const auto& g = gltf_.skins[s];
            const std::string what = "skin " + std::to_string(s);
            if (g.joints.empty()) Fail(what + " has no joints");
            if (static_cast<int>(g.joints.size()) > limits_.maxJoints) Fail(what + " has more joints than the limit");
            ModelSkin skin;
            skin.name = g.name;
            // Only finds duplicates. The joint list itself keeps the file's order, because the
            // joint numbers in vertex data are positions in this list, not node numbers.
            std::set<int> seen;
            for (int joint : g.joints) {
                if (joint < 0 || static_cast<size_t>(joint) >= out_.nodes_.size()) {
                    Fail(what + " names joint node " + std::to_string(joint) + ", which does not exist");
                }
                if (!seen.insert(joint).second) Fail(what + " lists node " + std::to_string(joint) + " twice");
                skin.joints.push_back(joint);
            }
            if (g.skeleton >= 0 && static_cast<size_t>(g.skeleton) >= out_.nodes_.size())
                Fail(what + " names a missing skeleton node");
            // May stay negative, which means that the skin names no skeleton node.
            skin.skeleton = g.skeleton;
            // glTF treats missing inverse bind matrices as identity, so a skin without them still
            // gets one matrix per joint.
            std::vector<glm::mat4> bindposes(g.joints.size(), glm::mat4(1.0f));
            if (g.inverseBindMatrices >= 0) {
                const Read r = ReadAccessor(g.inverseBindMatrices, what + " bind matrices", {TINYGLTF_TYPE_MAT4},
                                            {TINYGLTF_COMPONENT_TYPE_FLOAT});
                // Matrix j belongs to joint j, so the numbers must match exactly.
                if (r.count != g.joints.size()) {
                    Fail(what + " has " + std::to_string(r.count) + " bind matrices for " +
                         std::to_string(g.joints.size()) + " joints");
                }
                for (size_t j = 0; j < r.count; ++j) {
                    glm::mat4 m;
                    // Number k goes to column k / 4 and row k % 4: k = 12 is m[3][0], the x
                    // translation.
                    for (int k = 0; k < 16; ++k)
                        m[k / 4][k % 4] = static_cast<float>(r.values[j * 16 + static_cast<size_t>(k)]);
                    bindposes[j] = MirrorMatrix(m);
                }
            }
            // Kept next to skins_ with the same index until ConvertMesh hands the matrices to each
            // mesh drawn with this skin.
            skinBindposes_.push_back(std::move(bindposes));
            out_.skins_.push_back(std::move(skin));
        }
    }

    // ------------------------------------------------------------ meshes

    // One engine mesh for a glTF mesh and the skin it is drawn with (bind poses differ per skin).
    int MeshFor(int gltfMesh, int skin) {
        // Two nodes that draw the same mesh with the same skin share one result. The same mesh
        // with another skin, or with none (skin -1), is converted again, and its vertices, indices
        // and primitives count towards the limits again.
        const auto key = std::make_pair(gltfMesh, skin);
        if (auto it = meshCache_.find(key); it != meshCache_.end()) return it->second;
        out_.meshes_.push_back(ConvertMesh(gltfMesh, skin));
        // An index is handed out and not a pointer, because meshes_ can move its elements as it
        // grows.
        const int index = static_cast<int>(out_.meshes_.size()) - 1;
        meshCache_[key] = index;
        return index;
    }

    // Joins the primitives of a glTF mesh into one engine mesh: their vertices are appended to
    // shared lists, and each primitive becomes one submesh with its own material. The work is done
    // when the lists end up equally long, which is why attributes missing from some primitives are
    // padded. Both indices must be in range already; CheckNodes sees to that.
    ModelMesh ConvertMesh(int meshIndex, int skinIndex) {
        const auto& g = gltf_.meshes[static_cast<size_t>(meshIndex)];
        const std::string meshName = g.name.empty() ? "mesh" + std::to_string(meshIndex) : g.name;
        const std::string what = "mesh " + std::to_string(meshIndex) + " (" + meshName + ")";
        if (g.primitives.empty()) Fail(what + " has no primitives");
        // The counters are members, so the limits apply to the model as a whole and not to each
        // mesh.
        primitives_ += static_cast<int>(g.primitives.size());
        if (primitives_ > limits_.maxPrimitives) Fail("the model has more primitives than the limit");
        // Zero means drawn without a skin. A real skin has at least one joint, since ImportSkins
        // refuses empty ones.
        const size_t joints = skinIndex >= 0 ? out_.skins_[static_cast<size_t>(skinIndex)].joints.size() : 0;

        std::vector<glm::vec3> positions, normals;
        std::vector<glm::vec4> tangents, colors;
        std::vector<glm::vec2> uv;
        std::vector<Engine::BoneWeight> weights;
        std::vector<std::vector<uint32_t>> submeshes;
        std::vector<int> materials;
        bool anyNormals = false, anyTangents = false, anyUv = false, anyColors = false;
        // The first primitive sets the number of morph targets, and the others must match it,
        // because a blend shape of the engine mesh covers the vertices of each submesh.
        const size_t targetCount = g.primitives.front().targets.size();
        if (static_cast<int>(targetCount) > limits_.maxMorphTargets)
            Fail(what + " has more morph targets than the limit");
        std::vector<std::vector<glm::vec3>> targetPositions(targetCount), targetNormals(targetCount);
        // Records whether any primitive gave normals for a target. The padded zeros alone are not
        // worth handing to the mesh.
        std::vector<bool> targetHasNormals(targetCount, false);

        for (size_t p = 0; p < g.primitives.size(); ++p) {
            const auto& prim = g.primitives[p];
            const std::string pw = what + " primitive " + std::to_string(p);
            // Gives the accessor index or -1 when the primitive lacks the attribute.
            auto attribute = [&](const char* name) {
                auto it = prim.attributes.find(name);
                return it == prim.attributes.end() ? -1 : it->second;
            };
            const int position = attribute("POSITION");
            if (position < 0) Fail(pw + " has no POSITION");
            // The number of vertices from earlier primitives. The indices of this primitive are
            // shifted by it, and the padding below fills lists up to it.
            const size_t base = positions.size();
            // The count is taken before any values are unpacked, so a model over the vertex limit
            // is refused without first building its lists.
            const size_t count = AccessorAt(position, pw).count;
            if (static_cast<int64_t>(vertices_ + count) > limits_.maxVertices)
                Fail("the model has more vertices than the limit");
            vertices_ += count;
            for (const auto& v : ReadVec3(position, pw + " POSITION", count)) positions.push_back(MirrorPoint(v));

            const int normal = attribute("NORMAL");
            if (normal >= 0) {
                // The first primitive with normals may follow some without. If those had 24
                // vertices and this one has 10, the list is filled to 24 with an upward normal and
                // then grows to 34, so entry i still belongs to vertex i.
                if (!anyNormals && base > 0) normals.resize(base, glm::vec3(0, 1, 0));
                anyNormals = true;
                for (const auto& v : ReadVec3(normal, pw + " NORMAL", count)) normals.push_back(MirrorPoint(v));
            } else if (anyNormals) {
                // The reverse case: earlier primitives had normals and this one has none, so its
                // part is padded. If no primitive has any, the list stays empty and the normals
                // are computed near the end.
                normals.resize(base + count, glm::vec3(0, 1, 0));
            }

            const int tangent = attribute("TANGENT");
            if (tangent >= 0) {
                const Read r =
                    ReadAccessor(tangent, pw + " TANGENT", {TINYGLTF_TYPE_VEC4}, {TINYGLTF_COMPONENT_TYPE_FLOAT});
                if (r.count != count) Fail(pw + " TANGENT does not match the vertex count");
                if (!anyTangents && base > 0) tangents.resize(base, glm::vec4(1, 0, 0, 1));
                anyTangents = true;
                for (size_t i = 0; i < count; ++i) {
                    // The direction is mirrored like a point. The fourth number gives the side of
                    // the bitangent, and since a mirror reverses the sign of a cross product, it
                    // is negated as well.
                    tangents.emplace_back(-r.values[i * 4], r.values[i * 4 + 1], r.values[i * 4 + 2],
                                          -r.values[i * 4 + 3]);
                }
            } else if (anyTangents) {
                tangents.resize(base + count, glm::vec4(1, 0, 0, 1));
            }

            const int texcoord = attribute("TEXCOORD_0");
            if (texcoord >= 0) {
                const Read r = ReadAccessor(texcoord, pw + " TEXCOORD_0", {TINYGLTF_TYPE_VEC2},
                                            {TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                                             TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT});
                if (r.count != count) Fail(pw + " TEXCOORD_0 does not match the vertex count");
                if (!anyUv && base > 0) uv.resize(base, glm::vec2(0.0f));
                anyUv = true;
                // The vertical texture coordinate is turned over, so 0.25 becomes 0.75. Integer
                // coordinates have already been scaled by ReadAccessor when the accessor is marked
                // as normalised.
                for (size_t i = 0; i < count; ++i) uv.emplace_back(r.values[i * 2], 1.0 - r.values[i * 2 + 1]);
            } else if (anyUv) {
                uv.resize(base + count, glm::vec2(0.0f));
            }

            const int color = attribute("COLOR_0");
            if (color >= 0) {
                const Read r = ReadAccessor(color, pw + " COLOR_0", {TINYGLTF_TYPE_VEC3, TINYGLTF_TYPE_VEC4},
                                            {TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                                             TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT});
                if (r.count != count) Fail(pw + " COLOR_0 does not match the vertex count");
                // White is used as padding, so vertices without a colour are left untinted where
                // the colour is multiplied in.
                if (!anyColors && base > 0) colors.resize(base, glm::vec4(1.0f));
                anyColors = true;
                for (size_t i = 0; i < count; ++i) {
                    // The step is the accessor's width, as colours may come with three or four
                    // numbers; with three, alpha becomes 1.
                    const double* v = &r.values[i * static_cast<size_t>(r.width)];
                    colors.emplace_back(v[0], v[1], v[2], r.width == 4 ? v[3] : 1.0);
                }
            } else if (anyColors) {
                colors.resize(base + count, glm::vec4(1.0f));
            }

            ReadInfluences(prim, pw, count, joints, weights);

            std::vector<uint32_t> indices;
            if (prim.indices >= 0) {
                const Read r =
                    ReadAccessor(prim.indices, pw + " indices", {TINYGLTF_TYPE_SCALAR},
                                 {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                  TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT});
                indices.reserve(r.count);
                for (double v : r.values) {
                    // Indices are relative to the primitive, so they are compared with its own
                    // count before base is added. Only unsigned types are accepted, so there is no
                    // negative case, and the cast back from double is exact.
                    if (v >= static_cast<double>(count)) {
                        Fail(pw + " has index " + std::to_string(static_cast<uint64_t>(v)) + " past its " +
                             std::to_string(count) + " vertices");
                    }
                    indices.push_back(static_cast<uint32_t>(v));
                }
            } else {
                // Without indices the vertices are used in their stored order, as if the list were
                // 0, 1, 2 and so on. The rest of the loop then treats both cases alike.
                indices.resize(count);
                for (size_t i = 0; i < count; ++i) indices[i] = static_cast<uint32_t>(i);
            }
            // Indices are counted as the primitive gives them, before Triangles expands strips and
            // fans.
            indices_ += static_cast<int64_t>(indices.size());
            if (indices_ > limits_.maxIndices) Fail("the model has more indices than the limit");
            submeshes.push_back(Triangles(prim.mode, indices, base, pw));
            if (prim.material >= 0 && static_cast<size_t>(prim.material) >= out_.materials_.size())
                Fail(pw + " names a missing material");
            // One entry per submesh in the same order as submeshes; a negative value is kept and
            // means no material was named.
            materials.push_back(prim.material);

            if (prim.targets.size() != targetCount)
                Fail(pw + " has a different number of morph targets than the first primitive");
            for (size_t t = 0; t < targetCount; ++t) {
                const auto& target = prim.targets[t];
                auto find = [&](const char* name) {
                    auto it = target.find(name);
                    return it == target.end() ? -1 : it->second;
                };
                const std::string tw = pw + " morph target " + std::to_string(t);
                const int tp = find("POSITION");
                if (tp >= 0) {
                    // These are offsets from the base vertices, not positions. The mirror is
                    // linear, so offsets change sign on x in the same way as the points they are
                    // added to.
                    for (const auto& v : ReadVec3(tp, tw + " POSITION", count))
                        targetPositions[t].push_back(MirrorPoint(v));
                } else {
                    // A target that leaves this primitive alone still needs an entry for each of
                    // its vertices. Zero offsets mean no movement.
                    targetPositions[t].resize(base + count, glm::vec3(0.0f));
                }
                const int tn = find("NORMAL");
                if (tn >= 0) {
                    targetNormals[t].resize(base, glm::vec3(0.0f));
                    for (const auto& v : ReadVec3(tn, tw + " NORMAL", count))
                        targetNormals[t].push_back(MirrorPoint(v));
                    targetHasNormals[t] = true;
                } else {
                    // Keeps the list in step with the vertices, in case a later primitive does
                    // give normals for this target.
                    targetNormals[t].resize(base + count, glm::vec3(0.0f));
                }
            }
        }

        auto mesh = std::make_shared<Engine::Mesh>(meshName);
        // Taken before the move below, which leaves positions without its content; the morph
        // targets are compared with it later.
        const size_t total = positions.size();
        mesh->set_vertices(std::move(positions));
        if (anyNormals) mesh->set_normals(std::move(normals));
        if (anyTangents) mesh->set_tangents(std::move(tangents));
        if (anyUv) mesh->set_uv(std::move(uv));
        if (anyColors) mesh->set_colors(std::move(colors));
        mesh->set_subMeshCount(static_cast<int>(submeshes.size()));
        // Submesh s is primitive s, and its indices already point into the joined vertex list.
        for (size_t s = 0; s < submeshes.size(); ++s) mesh->SetTriangles(std::move(submeshes[s]), static_cast<int>(s));
        // Has to follow the vertices and triangles, since the normals are derived from them.
        if (!anyNormals) mesh->RecalculateNormals();
        if (skinIndex >= 0) {
            mesh->set_boneWeights(std::move(weights));
            // Passed without a move, because another mesh may be drawn with the same skin and need
            // the matrices again.
            mesh->set_bindposes(skinBindposes_[static_cast<size_t>(skinIndex)]);
        }
        const std::vector<std::string> names = TargetNames(g, targetCount, what);
        for (size_t t = 0; t < targetCount; ++t) {
            if (targetPositions[t].size() != total)
                Fail(what + " morph target " + std::to_string(t) + " does not match its vertices");
            std::vector<glm::vec3> deltaNormals;
            // An empty list is passed when no primitive gave normals for this target.
            if (targetHasNormals[t]) deltaNormals = std::move(targetNormals[t]);
            // Each target becomes a shape with a single frame that is fully reached at weight 100.
            // glTF weights run on a scale where 1 is full, hence the factor of 100 here and in
            // ImportAnimations.
            mesh->AddBlendShapeFrame(names[t], 100.0f, std::move(targetPositions[t]), std::move(deltaNormals));
        }
        ModelMesh result;
        result.mesh = std::move(mesh);
        result.materials = std::move(materials);
        for (size_t t = 0; t < targetCount; ++t) {
            // Weights missing at the end of the list count as 0. A glTF weight of 0.5 becomes 50.
            const double w = t < g.weights.size() ? g.weights[t] : 0.0;
            if (!std::isfinite(static_cast<float>(w * 100.0))) Fail(what + " has a morph weight that is not finite");
            result.weights.push_back(static_cast<float>(w * 100.0));
        }
        return result;
    }

    // Triangles of a primitive, offset to the mesh's vertices, winding reversed by the mirror.
    std::vector<uint32_t> Triangles(int mode, const std::vector<uint32_t>& indices, size_t base,
                                    const std::string& what) {
        std::vector<uint32_t> out;
        // Swaps the last two corners and adds the offset: with base 10, corners 0, 1, 2 become 10,
        // 12, 11. Without the swap the mirrored triangles would face the other way.
        auto add = [&](uint32_t a, uint32_t b, uint32_t c) {
            out.push_back(static_cast<uint32_t>(base) + a);
            out.push_back(static_cast<uint32_t>(base) + c);
            out.push_back(static_cast<uint32_t>(base) + b);
        };
        switch (mode) {
            case TINYGLTF_MODE_TRIANGLES:
            // -1 is tinygltf's value for a mode that was not given, and glTF's default is
            // triangles.
            case -1:
                if (indices.size() % 3 != 0) Fail(what + " has an index count that is not a multiple of 3");
                for (size_t i = 0; i + 2 < indices.size(); i += 3) add(indices[i], indices[i + 1], indices[i + 2]);
                break;
            case TINYGLTF_MODE_TRIANGLE_STRIP:
                // Writing the test as i + 2 < size keeps it correct for lists of fewer than three
                // indices, where size - 2 would wrap around; such strips give no triangles.
                for (size_t i = 0; i + 2 < indices.size(); ++i) {
                    // In a strip each new index forms a triangle with the two before it, and the
                    // winding alternates. Indices 0, 1, 2, 3 call add with (0, 1, 2) and then (2,
                    // 1, 3), so both face the same side before add reverses them.
                    if (i % 2 == 0) {
                        add(indices[i], indices[i + 1], indices[i + 2]);
                    } else {
                        add(indices[i + 1], indices[i], indices[i + 2]);
                    }
                }
                break;
            case TINYGLTF_MODE_TRIANGLE_FAN:
                // Each triangle shares the first index: 0, 1, 2, 3 gives (0, 1, 2) and (0, 2, 3).
                for (size_t i = 1; i + 1 < indices.size(); ++i) add(indices[0], indices[i], indices[i + 1]);
                break;
            default: Fail(what + " draws points or lines, which are not supported");
        }
        return out;
    }

    // Up to eight influences per vertex (JOINTS_0/1, WEIGHTS_0/1): the largest four,
    // renormalised. Vertices of a mesh drawn without a skin get none.
    void ReadInfluences(const tinygltf::Primitive& prim, const std::string& what, size_t count, size_t joints,
                        std::vector<Engine::BoneWeight>& out) {
        // Eight slots of weight and joint per vertex, all starting at zero. Set 0 fills slots 0 to
        // 3 and set 1 slots 4 to 7, so a set that is absent takes no part in the sum.
        std::vector<std::array<std::pair<float, int>, 8>> sets(count);
        for (auto& s : sets) s.fill({0.0f, 0});
        bool any = false;
        for (int set = 0; set < 2; ++set) {
            auto j = prim.attributes.find("JOINTS_" + std::to_string(set));
            auto w = prim.attributes.find("WEIGHTS_" + std::to_string(set));
            if (j == prim.attributes.end() && w == prim.attributes.end()) continue;
            // The pairing is checked even for a mesh without a skin, so a broken file fails the
            // same way whichever node draws it.
            if (j == prim.attributes.end() || w == prim.attributes.end())
                Fail(what + " has joints without weights or weights without joints");
            if (joints == 0) continue;  // drawn without a skin: the influences play no part
            const Read rj =
                ReadAccessor(j->second, what + " JOINTS_" + std::to_string(set), {TINYGLTF_TYPE_VEC4},
                             {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT});
            const Read rw = ReadAccessor(w->second, what + " WEIGHTS_" + std::to_string(set), {TINYGLTF_TYPE_VEC4},
                                         {TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                                          TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT});
            if (rj.count != count || rw.count != count) Fail(what + " influences do not match the vertex count");
            any = true;
            for (size_t v = 0; v < count; ++v) {
                for (int k = 0; k < 4; ++k) {
                    const size_t at = v * 4 + static_cast<size_t>(k);
                    const float weight = static_cast<float>(rw.values[at]);
                    // Also needed for the division below: with no negative weights, the sum of the
                    // largest four is zero only if each of them is zero.
                    if (weight < 0.0f) Fail(what + " has a negative bone weight");
                    const double joint = rj.values[at];
                    if (weight > 0.0f && joint >= static_cast<double>(joints)) {
                        Fail(what + " names joint " + std::to_string(static_cast<int>(joint)) + " of a skin with " +
                             std::to_string(joints) + " joints");
                    }
                    sets[v][static_cast<size_t>(set * 4 + k)] = {weight, static_cast<int>(joint)};
                }
            }
        }
        // The list stays empty for a mesh without a skin; ConvertMesh then doesn't set bone
        // weights. With a skin, exactly count entries are appended, which keeps it in step with
        // the positions.
        if (joints == 0) return;
        for (size_t v = 0; v < count; ++v) {
            auto& s = sets[v];
            // Largest weight first. The sort is stable, so equal weights keep the file's order and
            // the choice of the fourth influence is repeatable.
            std::stable_sort(s.begin(), s.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
            // Dividing by the sum of the kept four makes them add up to 1 again. Weights 0.4, 0.3,
            // 0.2, 0.05 and 0.05 drop the last one, sum to 0.95 and become about 0.421, 0.316,
            // 0.211 and 0.053.
            float sum = s[0].first + s[1].first + s[2].first + s[3].first;
            Engine::BoneWeight bw;
            if (!any || sum <= 0.0f) {
                bw.weight0 = 1.0f;  // no influence given: the first joint holds the vertex
            } else {
                bw.boneIndex0 = s[0].second;
                bw.boneIndex1 = s[1].second;
                bw.boneIndex2 = s[2].second;
                bw.boneIndex3 = s[3].second;
                bw.weight0 = s[0].first / sum;
                bw.weight1 = s[1].first / sum;
                bw.weight2 = s[2].first / sum;
                bw.weight3 = s[3].first / sum;
            }
            out.push_back(bw);
        }
    }

    // Returns one distinct name per morph target, in target order. Names come from the mesh's
    // extras if they are given there, otherwise from the target's number.
    std::vector<std::string> TargetNames(const tinygltf::Mesh& g, size_t count, const std::string& what) {
        std::vector<std::string> names;
        const bool given = g.extras.IsObject() && g.extras.Has("targetNames");
        const tinygltf::Value* list = given ? &g.extras.Get("targetNames") : nullptr;
        // A list that is present has to be an array of the right length; there is no mix of given
        // and generated names.
        if (list && (!list->IsArray() || list->ArrayLen() != count))
            Fail(what + " has extras.targetNames that do not name every morph target");
        std::set<std::string> seen;
        for (size_t t = 0; t < count; ++t) {
            std::string name = "blendShape" + std::to_string(t);
            if (list) {
                const auto& item = list->Get(static_cast<int>(t));
                if (!item.IsString()) Fail(what + " has a morph target name that is not a text");
                name = item.Get<std::string>();
            }
            // Duplicates are refused because a shape could then not be told apart by its name.
            if (!seen.insert(name).second) Fail(what + " names two morph targets \"" + name + "\"");
            names.push_back(std::move(name));
        }
        return names;
    }

    void ImportNodesAndMeshes() {
        for (size_t i = 0; i < gltf_.nodes.size(); ++i) {
            const auto& g = gltf_.nodes[i];
            if (g.mesh < 0) continue;
            // The skin is passed along, since the bone weights and bind poses of the mesh depend
            // on it. Nodes without a mesh were skipped, and CheckNodes has already refused a skin
            // on such a node.
            out_.nodes_[i].mesh = MeshFor(g.mesh, g.skin);
            out_.nodes_[i].skin = g.skin;
        }
    }

    // ------------------------------------------------------------ animations

    void ImportAnimations() {
        // Counts single numbers over all animations, not key times: 30 linear rotation keys add
        // 120.
        int64_t keys = 0;
        for (size_t a = 0; a < gltf_.animations.size(); ++a) {
            const auto& g = gltf_.animations[a];
            const std::string what = "animation " + std::to_string(a);
            auto clip = std::make_shared<Engine::AnimationClip>(g.name.empty() ? what : g.name);
            for (size_t c = 0; c < g.channels.size(); ++c) {
                const auto& channel = g.channels[c];
                const std::string cw = what + " channel " + std::to_string(c);
                if (channel.target_node < 0 || static_cast<size_t>(channel.target_node) >= out_.nodes_.size()) {
                    Fail(cw + " targets a missing node");
                }
                if (channel.sampler < 0 || static_cast<size_t>(channel.sampler) >= g.samplers.size())
                    Fail(cw + " names a missing sampler");
                const auto& sampler = g.samplers[static_cast<size_t>(channel.sampler)];
                Engine::AnimationChannel out;
                // The engine clip addresses its target by path and not by node number, so the
                // channel is bound to the names given in CheckNodes.
                out.path = PathOf(channel.target_node);
                int width = 0;
                if (channel.target_path == "translation") {
                    out.property = Engine::AnimatedProperty::LocalPosition;
                    width = 3;
                } else if (channel.target_path == "rotation") {
                    out.property = Engine::AnimatedProperty::LocalRotation;
                    width = 4;
                } else if (channel.target_path == "scale") {
                    out.property = Engine::AnimatedProperty::LocalScale;
                    width = 3;
                } else if (channel.target_path == "weights") {
                    out.property = Engine::AnimatedProperty::BlendShapeWeights;
                    const int mesh = out_.nodes_[static_cast<size_t>(channel.target_node)].mesh;
                    // Weight channels carry one number per blend shape, so the width comes from
                    // the converted mesh. This is why the meshes are imported before the
                    // animations.
                    width = mesh >= 0 ? out_.meshes_[static_cast<size_t>(mesh)].mesh->blendShapeCount() : 0;
                    if (width == 0) Fail(cw + " animates weights of a node without morph targets");
                } else {
                    Fail(cw + " animates an unknown property");
                }
                if (sampler.interpolation == "STEP") {
                    out.interpolation = Engine::KeyInterpolation::Step;
                } else if (sampler.interpolation == "CUBICSPLINE") {
                    // LINEAR sets nothing and relies on the channel's default; any other name
                    // fails.
                    out.interpolation = Engine::KeyInterpolation::CubicSpline;
                } else if (sampler.interpolation != "LINEAR") {
                    Fail(cw + " has an unknown interpolation");
                }
                const Read input = ReadAccessor(sampler.input, cw + " key times", {TINYGLTF_TYPE_SCALAR},
                                                {TINYGLTF_COMPONENT_TYPE_FLOAT});
                for (size_t k = 0; k < input.count; ++k) {
                    // Times must rise strictly, so 0, 0.5, 0.5 fails. The distance between
                    // neighbouring keys is then never zero in the values read. The first key may
                    // lie later than 0.
                    if (input.values[k] < 0 || (k > 0 && input.values[k] <= input.values[k - 1])) {
                        Fail(cw + " key times are not ascending from 0");
                    }
                    out.times.push_back(static_cast<float>(input.values[k]));
                }
                const Read output = ReadAccessor(
                    sampler.output, cw + " key values", {TINYGLTF_TYPE_SCALAR, TINYGLTF_TYPE_VEC3, TINYGLTF_TYPE_VEC4},
                    {TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_COMPONENT_TYPE_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                     TINYGLTF_COMPONENT_TYPE_SHORT, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT});
                // A cubic spline key holds three groups: incoming tangent, value and outgoing
                // tangent. Ten rotation keys therefore need 40 numbers when linear and 120 as a
                // spline.
                const size_t perKey =
                    static_cast<size_t>(width) * (out.interpolation == Engine::KeyInterpolation::CubicSpline ? 3 : 1);
                // The total is compared and not the element type, because weights arrive as a list
                // of scalars while the other properties use vectors. The match also ensures that
                // the loop below ends exactly on a group boundary.
                if (output.values.size() != input.count * perKey)
                    Fail(cw + " has key values that do not match its key times");
                keys += static_cast<int64_t>(output.values.size());
                if (keys > limits_.maxAnimationKeys) Fail("the model has more animation keys than the limit");
                out.width = width;
                out.values.resize(output.values.size());
                // Steps one group at a time, so spline tangents get the same sign changes as the
                // values. That is right because negating a component applies to its slope as well.
                for (size_t k = 0; k < output.values.size(); k += static_cast<size_t>(width)) {
                    const double* v = &output.values[k];
                    float* o = &out.values[k];
                    if (out.property == Engine::AnimatedProperty::LocalPosition) {
                        o[0] = static_cast<float>(-v[0]);
                        o[1] = static_cast<float>(v[1]);
                        o[2] = static_cast<float>(v[2]);
                    } else if (out.property == Engine::AnimatedProperty::LocalRotation) {
                        // The same signs as MirrorRotation, but here w is stored last.
                        o[0] = static_cast<float>(v[0]);
                        o[1] = static_cast<float>(-v[1]);
                        o[2] = static_cast<float>(-v[2]);
                        o[3] = static_cast<float>(v[3]);
                    } else if (out.property == Engine::AnimatedProperty::LocalScale) {
                        for (int i = 0; i < 3; ++i) o[i] = static_cast<float>(v[i]);
                    } else {
                        // Scaled like the starting weights in ConvertMesh, so that animated and
                        // resting values use the same range.
                        for (int i = 0; i < width; ++i) o[i] = static_cast<float>(v[i] * 100.0);
                    }
                }
                clip->channels.push_back(std::move(out));
            }
            out_.clips_.push_back(std::move(clip));
        }
    }

    // The node's path below the model's root object.
    std::string PathOf(int node) const {
        std::string path;
        for (int n = node; n >= 0; n = out_.nodes_[static_cast<size_t>(n)].parent) {
            const std::string& name = out_.nodes_[static_cast<size_t>(n)].name;
            // An empty path marks the first step. This works because CheckNodes gives nameless
            // nodes a name.
            path = path.empty() ? name : name + "/" + path;
        }
        return path;
    }

    const tinygltf::Model& gltf_;
    const ModelLimits& limits_;
    ModelAsset& out_;
    // Bind matrices by skin and then by joint, already mirrored.
    std::vector<std::vector<glm::mat4>> skinBindposes_;
    // Maps a glTF mesh and skin number, with -1 for no skin, to an index in out_.meshes_.
    std::map<std::pair<int, int>, int> meshCache_;
    int primitives_ = 0;
    // Vertices and indices are counted over the whole model, in 64 bits so that the sums don't
    // overflow before they reach the limit.
    int64_t vertices_ = 0;
    int64_t indices_ = 0;
};

std::shared_ptr<ModelAsset> ModelAsset::FromBytes(const std::string& key, const std::string& bytes,
                                                  std::string& error) {
    // Without a slash, find_last_of returns npos, and adding 1 wraps to 0, so the whole key is
    // kept.
    std::string name = key.substr(key.find_last_of('/') + 1);
    // Removes the last extension only: "props/crate.v2.glb" gives "crate.v2". A dot in first place
    // is kept, so ".glb" doesn't turn into an empty name.
    if (auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    return LoadGlb(name, bytes, error);
}

// A quick look at the four leading bytes. It says nothing about the rest, which LoadGlb checks.
bool ModelAsset::LooksLikeGlb(std::string_view bytes) { return bytes.size() >= 4 && bytes.substr(0, 4) == "glTF"; }

// Goes from container check to parsing to conversion, and stops at the first step that fails. A
// failure returns null and sets error with the model's name in front; on success error is left
// untouched.
std::shared_ptr<ModelAsset> ModelAsset::LoadGlb(const std::string& name, std::string_view bytes, std::string& error,
                                                const ModelLimits& limits) {
    std::string why;
    // Runs before the parser, so tinygltf only sees data whose container has passed the check and
    // the limits.
    if (!CheckGlbContainer(bytes, limits, why)) {
        error = "model " + name + ": " + why;
        return nullptr;
    }
    tinygltf::TinyGLTF parser;
    // Has to be set before the load call, because images are handed to the loader during parsing.
    parser.SetImageLoader(KeepImageBytes, nullptr);
    parser.SetStoreOriginalJSONForExtrasAndExtensions(false);
    tinygltf::Model gltf;
    std::string parseError, warning;
    if (!parser.LoadBinaryFromMemory(&gltf, &parseError, &warning, reinterpret_cast<const unsigned char*>(bytes.data()),
                                     static_cast<unsigned int>(bytes.size()), "")) {
        while (!parseError.empty() && (parseError.back() == '\n' || parseError.back() == ' ')) parseError.pop_back();
        error = "model " + name + ": not a valid glTF binary: " + (parseError.empty() ? "parse failed" : parseError);
        return nullptr;
    }
    auto model = std::make_shared<ModelAsset>();
    model->name_ = name;
    try {
        // The importer works on locals of this function and is gone when Run returns. If it
        // throws, the partly filled model is released with the return below and never reaches the
        // caller.
        GltfImporter(gltf, limits, *model).Run();
    } catch (const ImportError& e) {
        error = "model " + name + ": " + e.what;
        return nullptr;
    }
    return model;
}

}  // namespace Tamsel::Model
