// The rig's side of motion capture: the capture bones and face motions that Create resolves,
// and the application of a capture frame, which the per-frame step calls last.
#include "avatar/rig/RoleBoneData.h"
#include "core/log/UnityLogHelper.h"
#include "platform/mesh/SkinnedMeshRenderer.h"

namespace Tamsel {
namespace {

struct CaptureBone {
    const char* name;
    int idx;
    int bodyBone;
};

// Upper body, head and fingers (no hips or legs), in the order capture applies them.
constexpr CaptureBone kCaptureBones[42] = {
    {"Spine01", 1, 7},     {"Spine03", 2, 54},     {"Neck01", 3, 9},       {"Clavicle_L", 4, 11},
    {"UpperArm_L", 5, 13}, {"LowerArm_L", 6, 15},  {"Clavicle_R", 7, 12},  {"UpperArm_R", 8, 14},
    {"LowerArm_R", 9, 16}, {"Head", 18, 10},       {"Hand_L", 19, 17},     {"Thumb01_L", 20, 24},
    {"Thumb02_L", 21, 25}, {"Thumb03_L", 22, 26},  {"Index01_L", 23, 27},  {"Index02_L", 24, 28},
    {"Index03_L", 25, 29}, {"Middle01_L", 26, 30}, {"Middle02_L", 27, 31}, {"Middle03_L", 28, 32},
    {"Ring01_L", 29, 33},  {"Ring02_L", 30, 34},   {"Ring03_L", 31, 35},   {"Pinky01_L", 32, 36},
    {"Pinky02_L", 33, 37}, {"Pinky03_L", 34, 38},  {"Hand_R", 35, 18},     {"Thumb01_R", 36, 39},
    {"Thumb02_R", 37, 40}, {"Thumb03_R", 38, 41},  {"Index01_R", 39, 42},  {"Index02_R", 40, 43},
    {"Index03_R", 41, 44}, {"Middle01_R", 42, 45}, {"Middle02_R", 43, 46}, {"Middle03_R", 44, 47},
    {"Ring01_R", 45, 48},  {"Ring02_R", 46, 49},   {"Ring03_R", 47, 50},   {"Pinky01_R", 48, 51},
    {"Pinky02_R", 49, 52}, {"Pinky03_R", 50, 53},
};

}  // namespace

// Motions 45 and 46 drive the same blend shapes as 29 and 30; "cheekPuff_1" is the content's name.
const std::array<const char*, 52> RoleBoneData::faceMotions = {
    "browDownRight",
    "browDownLeft",
    "browInnerUp",
    "browOuterUpRight",
    "browOuterUpLeft",
    "cheekPuff_1",
    "cheekSquintRight",
    "cheekSquintLeft",
    "eyeBlinkRight",
    "eyeBlinkLeft",
    "eyeLookDownRight",
    "eyeLookDownLeft",
    "eyeLookInRight",
    "eyeLookInLeft",
    "eyeLookOutRight",
    "eyeLookOutLeft",
    "eyeLookUpRight",
    "eyeLookUpLeft",
    "eyeSquintRight",
    "eyeSquintLeft",
    "eyeWideRight",
    "eyeWideLeft",
    "jawForward",
    "jawRight",
    "jawOpen",
    "jawLeft",
    "mouthClose",
    "mouthDimpleRight",
    "mouthDimpleLeft",
    "mouthFrownRight",
    "mouthFrownLeft",
    "mouthFunnel",
    "mouthRight",
    "mouthLowerDownRight",
    "mouthLowerDownLeft",
    "mouthPressRight",
    "mouthPressLeft",
    "mouthPucker",
    "mouthLeft",
    "mouthRollLower",
    "mouthRollUpper",
    "mouthShrug",
    "mouthUpperUp",
    "mouthSmileRight",
    "mouthSmileLeft",
    "mouthFrownRight",
    "mouthFrownLeft",
    "mouthUpperUpRight",
    "mouthUpperUpLeft",
    "noseSneerRight",
    "noseSneerLeft",
    "tongueOut",
};

void RoleBoneData::ResetCaptureBones() {
    for (size_t i = 0; i < boneNodes.size(); ++i) {
        boneNodes[i].name = kCaptureBones[i].name;
        boneNodes[i].idx = kCaptureBones[i].idx;
        boneNodes[i].bodyBone = kCaptureBones[i].bodyBone;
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
    const auto mesh = faceSkinned ? faceSkinned->sharedMesh() : nullptr;
    eyeCloseIdx = mesh ? mesh->GetBlendShapeIndex("Fcl_EYE_Close") : -1;
    for (const char* motion : faceMotions) {
        const int index = mesh ? mesh->GetBlendShapeIndex(motion) : -1;
        faceBSIdxs.push_back(index);
        if (index < 0) Common::UnityLogHelper::Error(motion);
    }
}

// Applying capture frames comes with the motion-capture controller; until then a rig with
// capture switched on applies nothing.
void RoleBoneData::AppyCaptureMotion() {}

}  // namespace Tamsel
