// Making scene objects from a model.
#include <functional>

#include "platform/engine/GameObject.h"
#include "platform/mesh/AnimationClip.h"
#include "platform/mesh/Renderer.h"
#include "platform/mesh/SkinnedMeshRenderer.h"
#include "platform/model/ModelAsset.h"

namespace Tamsel::Model {

// Works in three passes: build one object per node reachable from the roots, then add renderers,
// then attach clips and activate. Renderers wait for the second pass because a skin may name
// joints anywhere in the tree, so their objects must already exist.
std::shared_ptr<Engine::GameObject> ModelAsset::Instantiate(const std::shared_ptr<Engine::GameObject>& parent) const {
    auto root = Engine::GameObject::Create(name_);
    // Built inactive, so that components come to life once the whole tree stands.
    root->SetActive(false);
    if (parent) root->SetParent(parent);
    // Indexed like nodes_. A node that no root leads to keeps a null entry, which the later passes
    // have to test for.
    std::vector<std::shared_ptr<Engine::GameObject>> objects(nodes_.size());
    std::function<void(int, const std::shared_ptr<Engine::GameObject>&)> make =
        [&](int index, const std::shared_ptr<Engine::GameObject>& under) {
            const ModelNode& node = nodes_[static_cast<size_t>(index)];
            auto object = Engine::GameObject::Create(node.name);
            object->SetParent(under);
            // The pose is written after SetParent, so the node's own local values stand whatever
            // parenting did to them.
            object->transform().SetLocalPositionAndRotation(node.position, node.rotation);
            object->transform().set_localScale(node.scale);
            objects[static_cast<size_t>(index)] = object;
            for (int child : node.children) make(child, object);
        };
    for (int r : roots_) make(r, root);

    auto materialsOf = [&](const ModelMesh& mesh) {
        std::vector<std::shared_ptr<Engine::Material>> list;
        for (int m : mesh.materials) {
            // A submesh with material -1 gets a new default material on each call, so that one is
            // not shared between instances: {2, -1} gives materials_[2] and a fresh "Default".
            list.push_back(m >= 0 ? materials_[static_cast<size_t>(m)]
                                  : std::make_shared<Engine::Material>("Default", "Lit"));
        }
        return list;
    };
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const ModelNode& node = nodes_[i];
        auto& object = objects[i];
        if (node.mesh < 0 || !object) continue;
        const ModelMesh& mesh = meshes_[static_cast<size_t>(node.mesh)];
        if (node.skin >= 0 || mesh.mesh->blendShapeCount() > 0) {
            auto renderer = object->AddComponent<Engine::SkinnedMeshRenderer>();
            renderer->set_sharedMesh(mesh.mesh);
            renderer->set_sharedMaterials(materialsOf(mesh));
            for (size_t w = 0; w < mesh.weights.size(); ++w)
                renderer->SetBlendShapeWeight(static_cast<int>(w), mesh.weights[w]);
            if (node.skin >= 0) {
                const ModelSkin& skin = skins_[static_cast<size_t>(node.skin)];
                std::vector<std::shared_ptr<Engine::Transform>> bones;
                // A joint without an object still takes a slot, as null. Skipping it would shift
                // the later bones away from the joint indices stored in the vertices.
                for (int joint : skin.joints) {
                    auto& bone = objects[static_cast<size_t>(joint)];
                    bones.push_back(bone ? bone->transform().shared() : nullptr);
                }
                renderer->set_bones(bones);
                // Without a skeleton node the first joint serves as root bone, so the skin must
                // have at least one joint.
                const int top = skin.skeleton >= 0 ? skin.skeleton : skin.joints.front();
                if (auto& bone = objects[static_cast<size_t>(top)]) renderer->set_rootBone(bone->transform().shared());
            }
        } else {
            object->AddComponent<Engine::MeshFilter>()->sharedMesh = mesh.mesh;
            object->AddComponent<Engine::MeshRenderer>()->set_sharedMaterials(materialsOf(mesh));
        }
    }
    if (!clips_.empty()) root->AddComponent<Engine::AnimationClipSet>()->clips = clips_;
    root->SetActive(true);
    return root;
}

}  // namespace Tamsel::Model
