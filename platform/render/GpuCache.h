// The GL copies of meshes and textures: uploaded on first draw, again when the source's
// version changes, and let go once the source is gone.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

namespace Tamsel::Engine {
class Mesh;
class Texture;
class Texture2D;
}  // namespace Tamsel::Engine

namespace Tamsel::Render {

struct MeshBuffers {
    unsigned vao = 0;
    unsigned buffers[7] = {0, 0, 0, 0, 0, 0, 0};  // positions, normals, uv, colours, bones, weights, uv2
    unsigned indices = 0;
    std::vector<std::pair<size_t, int>> submeshes;  // byte offset and index count of each
    uint64_t version = 0;
};

class GpuCache {
public:
    static GpuCache& Instance();

    // The buffers of a mesh as it is.
    const MeshBuffers* Mesh(const std::shared_ptr<Engine::Mesh>& mesh);
    // The buffers of a mesh whose positions and normals a renderer changed (blend shapes),
    // kept per renderer (`owner`) and refilled on every call.
    const MeshBuffers* MeshWith(const std::shared_ptr<const void>& owner, const std::shared_ptr<Engine::Mesh>& mesh,
                                const std::vector<glm::vec3>& positions, const std::vector<glm::vec3>& normals);
    // The GL texture of a texture (white when there is none or it cannot be made).
    unsigned Texture(const std::shared_ptr<Engine::Texture>& texture);
    unsigned WhiteTexture();
    // A storage buffer holding these matrices (binding 0 of the skinning shaders).
    void BindBones(const float* matrices, size_t count);

    // Lets go of the copies whose sources are gone.
    void DropUnused();
    size_t meshCount() const { return meshes_.size() + owned_.size(); }

private:
    GpuCache() = default;
    struct MeshEntry {
        std::weak_ptr<Engine::Mesh> source;
        MeshBuffers buffers;
    };
    struct OwnedEntry {
        std::weak_ptr<const void> owner;
        MeshBuffers buffers;
    };
    struct TextureEntry {
        std::weak_ptr<Engine::Texture> source;
        unsigned id = 0;
        uint64_t version = 0;
    };
    static void Upload(MeshBuffers& buffers, const Engine::Mesh& mesh, const std::vector<glm::vec3>* positions,
                       const std::vector<glm::vec3>* normals);
    static void Release(MeshBuffers& buffers);

    std::map<const Engine::Mesh*, MeshEntry> meshes_;
    std::map<const void*, OwnedEntry> owned_;
    std::map<const Engine::Texture*, TextureEntry> textures_;
    unsigned white_ = 0;
    unsigned bones_ = 0;
};

}  // namespace Tamsel::Render
