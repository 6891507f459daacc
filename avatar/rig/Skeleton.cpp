/*
 * Builds the avatar's bones from the body renderer and passes scaling, updates and resets on to
 * them. Create fills an owning list, in mesh order, and a name map pointing into it, so both hold
 * the same bones. It gives each bone only its bind pose and name; SetTransform attaches the
 * transforms afterwards.
 */
#include "avatar/rig/Skeleton.h"

#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"

namespace Tamsel {

Engine::Result<std::shared_ptr<Skeleton>> Skeleton::Create(
    const std::vector<std::shared_ptr<Engine::Transform>>& boneTransforms, const std::vector<glm::mat4>& bindposes) {
    using Failure = Engine::Result<std::shared_ptr<Skeleton>>;
    // Surplus bind poses are accepted and ignored; only a shortage would leave a bone without one.
    if (bindposes.size() < boneTransforms.size()) {
        return Failure::Fail("the body mesh has " + std::to_string(bindposes.size()) + " bind poses for " +
                             std::to_string(boneTransforms.size()) + " bones");
    }
    std::shared_ptr<Skeleton> skeleton(new Skeleton());
    for (size_t i = 0; i < boneTransforms.size(); ++i) {
        if (!boneTransforms[i]) return Failure::Fail("bone " + std::to_string(i) + " of the body renderer is none");
        const std::string& name = boneTransforms[i]->name();
        auto bone = std::make_unique<Bone>(bindposes[i], name);
        // The raw pointer stays valid when the unique_ptr moves into bones_, as the Bone itself
        // does not move.
        if (!skeleton->boneDict_.emplace(name, bone.get()).second) {
            return Failure::Fail("the body renderer names the bone \"" + name + "\" twice");
        }
        skeleton->bones_.push_back(std::move(bone));
    }
    return Failure::Ok(std::move(skeleton));
}

void Skeleton::SetTransform(const std::vector<std::shared_ptr<Engine::Transform>>& transforms) {
    for (const auto& t : transforms) {
        if (!t) continue;
        if (Bone* bone = Find(t->name())) bone->BindTransform(t);
    }
}

Bone* Skeleton::Find(const std::string& boneName) const {
    auto it = boneDict_.find(boneName);
    return it == boneDict_.end() ? nullptr : it->second;
}

glm::mat4 Skeleton::SetBoneScale(const std::string& boneName, float x, float y, float z) {
    Bone* bone = Find(boneName);
    if (!bone) {
        Engine::Console::LogError("Invalid bone name: " + boneName);
        // The identity is no usable pose for a mesh: RoleBoneData::ShapeBone looks the name up
        // again and drops it.
        return glm::mat4(1.0f);
    }
    return bone->SetScale(x, y, z);
}

void Skeleton::Update() {
    for (const auto& bone : bones_) bone->Update();
}

void Skeleton::ResetScaleData() {
    for (const auto& bone : bones_) bone->Reset();
}

}  // namespace Tamsel
