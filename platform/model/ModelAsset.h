// A model read from a glTF 2.0 binary (.glb): its node tree, meshes, skins, materials,
// textures and animation clips, shared by every instance made from it.
//
// glTF is right-handed; the engine is left-handed. The model is mirrored on x on the way in:
// positions, normals and translations as (-x, y, z), rotations as (x, -y, -z, w), matrices
// as S * M * S with S = diag(-1, 1, 1), and every triangle's winding reversed, so that a
// model looks the same, not mirrored. Texture coordinates flip v (textures have the bottom-
// left origin).
//
// Each glTF mesh becomes one engine mesh with a submesh per primitive; its morph targets
// become blend shapes named by the mesh's extras.targetNames (each one frame at weight 100).
// A node with a skin or morph targets gets a SkinnedMeshRenderer (bones: the skin's joints),
// other mesh nodes a MeshFilter and MeshRenderer. Vertices with more than four influences
// keep the largest four, renormalised.
//
// A model is checked whole before anything is made: a bad one (node cycles, indices or
// accessors out of range, joint indices past the skin, bind matrices that do not match the
// joints, non-finite values, external URIs, sizes over the limits, damaged images) is refused
// with the cause.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/image/Image.h"

namespace Tamsel::Engine {
class AnimationClip;
class GameObject;
class Material;
class Mesh;
class Texture2D;
}  // namespace Tamsel::Engine

namespace Tamsel::Model {

struct ModelLimits {
    size_t maxBytes = 64u << 20;
    int maxNodes = 10000;
    int maxMeshes = 1000;
    int maxPrimitives = 4000;
    int64_t maxVertices = 1 << 21;  // over all meshes
    int64_t maxIndices = 1 << 23;   // over all meshes
    int maxJoints = 1024;           // per skin
    int maxMorphTargets = 256;      // per mesh
    int maxMaterials = 1000;
    int maxImages = 256;
    int64_t maxAnimationKeys = 1 << 21;  // over all channels
    Image::ImageLimits imageLimits{4096, 4096 * 4096};
};

struct ModelNode {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    int mesh = -1;  // index into meshes()
    int skin = -1;  // index into skins()
};

struct ModelSkin {
    std::string name;
    std::vector<int> joints;  // node indices, in bone order
    int skeleton = -1;        // node index of the skeleton root, or -1
};

struct ModelMesh {
    std::shared_ptr<Engine::Mesh> mesh;
    std::vector<int> materials;  // per submesh, index into materials() or -1
    std::vector<float> weights;  // initial blend-shape weights, 0 to 100
};

class ModelAsset {
public:
    // As content: a .glb entry loaded as the model itself (its name from the file name).
    static constexpr const char* kTypeName = "ModelAsset";
    static std::shared_ptr<ModelAsset> FromBytes(const std::string& key, const std::string& bytes, std::string& error);

    // True when the bytes start like a glTF binary.
    static bool LooksLikeGlb(std::string_view bytes);
    // Reads a whole model; none, with the cause in `error`, for a bad one.
    static std::shared_ptr<ModelAsset> LoadGlb(const std::string& name, std::string_view bytes, std::string& error,
                                               const ModelLimits& limits = {});

    const std::string& name() const { return name_; }
    const std::vector<ModelNode>& nodes() const { return nodes_; }
    // The nodes of the model's scene that have no parent, in scene order.
    const std::vector<int>& roots() const { return roots_; }
    const std::vector<ModelMesh>& meshes() const { return meshes_; }
    const std::vector<ModelSkin>& skins() const { return skins_; }
    const std::vector<std::shared_ptr<Engine::Material>>& materials() const { return materials_; }
    const std::vector<std::shared_ptr<Engine::Texture2D>>& textures() const { return textures_; }
    const std::vector<std::shared_ptr<Engine::AnimationClip>>& clips() const { return clips_; }

    // Makes the model's objects: a root named after the model holding the scene's root nodes,
    // under `parent` (keeping the local poses) or at the root of the scene for new objects.
    // The whole tree is built before it is activated. Meshes, materials and textures are
    // shared by all instances.
    std::shared_ptr<Engine::GameObject> Instantiate(const std::shared_ptr<Engine::GameObject>& parent = nullptr) const;

private:
    friend class GltfImporter;
    std::string name_;
    std::vector<ModelNode> nodes_;
    std::vector<int> roots_;
    std::vector<ModelMesh> meshes_;
    std::vector<ModelSkin> skins_;
    std::vector<std::shared_ptr<Engine::Material>> materials_;
    std::vector<std::shared_ptr<Engine::Texture2D>> textures_;
    std::vector<std::shared_ptr<Engine::AnimationClip>> clips_;
};

}  // namespace Tamsel::Model
