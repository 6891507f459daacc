// An avatar's shared skeleton: one Bone per bone of the body mesh, by name, in the mesh's
// bone order. The rig owns it; it owns its bones.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>

#include "avatar/rig/Bone.h"
#include "platform/engine/Result.h"

namespace Tamsel {

class Skeleton {
public:
    // A skeleton over the body renderer's bones and its mesh's bind poses (bone i with bind
    // pose i). Refused, with the reason, when a bone is none, a name occurs twice or there are
    // fewer bind poses than bones.
    static Engine::Result<std::shared_ptr<Skeleton>> Create(
        const std::vector<std::shared_ptr<Engine::Transform>>& boneTransforms, const std::vector<glm::mat4>& bindposes);

    // Binds every bone that one of the transforms is named after.
    void SetTransform(const std::vector<std::shared_ptr<Engine::Transform>>& transforms);
    // The bone of that name, or none.
    Bone* Find(const std::string& boneName) const;
    // Shapes a bone and returns its new bind pose; an unknown name writes "Invalid bone name: "
    // and the name to the engine console and answers the identity.
    glm::mat4 SetBoneScale(const std::string& boneName, float x, float y, float z);
    // The per-frame step: every bone writes its shaped child offsets back.
    void Update();
    // Every bone's bind pose back to the original (factors and offsets stay).
    void ResetScaleData();

    // The bones in the body mesh's order.
    const std::vector<std::unique_ptr<Bone>>& bones() const { return bones_; }

private:
    Skeleton() = default;
    std::vector<std::unique_ptr<Bone>> bones_;
    std::unordered_map<std::string, Bone*> boneDict_;
};

}  // namespace Tamsel
