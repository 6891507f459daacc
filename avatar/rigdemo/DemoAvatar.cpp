/*
 * Builds the demo avatar out of the demo models and describes a rig as JSON. DemoModel loads the
 * models into a map on its first call, Instantiate makes scene objects from them, and MakeAvatar
 * joins a face and a body through a new rig. Dress then puts clothes and props on that rig, so it
 * needs an avatar MakeAvatar has returned. Summary reads the rig's bones, parts and mounts and
 * changes nothing.
 */
#include "avatar/rigdemo/DemoAvatar.h"

#include <map>

#include "platform/mesh/SkinnedMeshRenderer.h"
#include "platform/model/DemoModels.h"
#include "platform/model/ModelAsset.h"

namespace Tamsel::RigDemo {

std::shared_ptr<Model::ModelAsset> DemoModel(const std::string& fileName) {
    static const auto models = [] {
        std::map<std::string, std::shared_ptr<Model::ModelAsset>> byName;
        auto files = Model::MakeDemoModels();
        for (auto& garment : Model::MakeDemoGarments()) files.push_back(std::move(garment));
        for (const auto& file : files) {
            std::string error;
            // "Body.glb" is loaded under the name "Body", while the map keeps the full file name
            // as its key.
            const std::string name = file.fileName.substr(0, file.fileName.rfind('.'));
            // A file that fails to load is left out and its error text dropped, so a later lookup
            // gives null just as for an unknown name.
            if (auto asset = Model::ModelAsset::LoadGlb(name, file.bytes, error)) byName[file.fileName] = asset;
        }
        return byName;
    }();
    auto it = models.find(fileName);
    return it == models.end() ? nullptr : it->second;
}

std::shared_ptr<Engine::GameObject> Instantiate(const std::string& fileName,
                                                const std::shared_ptr<Engine::GameObject>& parent) {
    auto model = DemoModel(fileName);
    return model ? model->Instantiate(parent) : nullptr;
}

DemoAvatar MakeAvatar(const std::string& name) {
    DemoAvatar avatar;
    avatar.root = Engine::GameObject::Create(name);
    avatar.rig = avatar.root->AddComponent<RoleBoneData>();
    avatar.face = Instantiate("Face.glb", avatar.root);
    avatar.body = Instantiate("Body.glb");
    avatar.rig->Create(avatar.face, avatar.body);
    return avatar;
}

void Dress(DemoAvatar& avatar) {
    avatar.rig->CombineSkinned(Instantiate("Top.glb"), kTopKey);
    avatar.rig->CombineSkinned(Instantiate("Skirt.glb"), kSkirtKey);
    avatar.rig->MountSkinned(Instantiate("Hat.glb"), kHatKey, MountPoint::Head);
    avatar.rig->MountSkinned(Instantiate("Tail.glb"), kTailKey, MountPoint::Tail);
}

nlohmann::ordered_json Summary(const RoleBoneData& rig) {
    nlohmann::ordered_json out;
    int bound = 0;
    const int bones = rig.skeleton ? static_cast<int>(rig.skeleton->bones().size()) : 0;
    if (rig.skeleton) {
        // A bone without a live transform still counts in "bones" but not in "bound", so the two
        // numbers differ when part of the skeleton has lost its objects.
        for (const auto& bone : rig.skeleton->bones()) bound += bone->liveTransform() ? 1 : 0;
    }
    out["bones"] = bones;
    out["bound"] = bound;
    out["parts"] = nlohmann::ordered_json::array();
    for (const auto& [key, data] : rig.dataDict) {
        nlohmann::ordered_json extra = nlohmann::ordered_json::array();
        for (const auto& info : data->extraInfos) {
            extra.push_back({{"bone", info.transform ? info.transform->name() : ""}, {"parent", info.parentName}});
        }
        out["parts"].push_back({{"key", key},
                                {"object", data->obj ? data->obj->name() : ""},
                                {"bones", data->skinned ? data->skinned->boneCount() : 0},
                                {"extraBones", extra}});
    }
    out["mounts"] = nlohmann::ordered_json::array();
    for (const auto& [key, prop] : rig.mountDict) {
        // The parent is read from a prop that is still alive; a destroyed or null one keeps its
        // entry, with an empty bone name.
        Engine::Transform* parent = Engine::IsAlive(prop) ? prop->transform().parentTransform() : nullptr;
        out["mounts"].push_back(
            {{"key", key}, {"object", prop ? prop->name() : ""}, {"bone", parent ? parent->name() : ""}});
    }
    return out;
}

}  // namespace Tamsel::RigDemo
