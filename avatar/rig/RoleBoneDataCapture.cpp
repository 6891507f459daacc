// The rig's side of motion capture: the capture bones and face motions that Create resolves,
// and the application of a capture frame, which the per-frame step calls last.
#include "avatar/rig/RoleBoneData.h"
#include "core/log/UnityLogHelper.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/mesh/SkinnedMeshRenderer.h"

namespace Tamsel {

void RoleBoneData::ResetCaptureBones() {
    const auto& table = CaptureBoneNodes();
    for (size_t i = 0; i < boneNodes.size(); ++i) {
        boneNodes[i].name = table[i].name;
        boneNodes[i].idx = table[i].idx;
        boneNodes[i].bodyBone = static_cast<int>(table[i].bodyBone);
        boneNodes[i].transform = nullptr;
    }
}

void RoleBoneData::ResolveCaptureData() {
    for (auto& node : boneNodes) {
        Bone* bone = skeleton->Find(node.name);
        if (!bone) {
            Common::UnityLogHelper::Error("ERROR::RoleBoneData::Create invalid bone name: " + node.name);
            continue;
        }
        node.transform = bone->transform;
    }
    std::vector<std::string> missing;
    captureFace = CaptureFace::Resolve(faceSkinned, &missing);
    for (const auto& motion : missing) Common::UnityLogHelper::Error(motion);
}

void RoleBoneData::AppyCaptureMotion() {
    if (!driverInfo) return;
    if (!animator || !animator->IsAlive()) {
        auto face = faceObj_.lock();
        animator = face ? face->GetComponent<Engine::Animator>() : nullptr;
    }
    if (animator) ApplyCaptureFrame(*driverInfo, aiDetectType, *animator, captureFace);
}

}  // namespace Tamsel
