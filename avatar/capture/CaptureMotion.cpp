/*
 * Poses a humanoid and its face from one capture frame. Resolve looks the blend-shape names up
 * once and keeps their indexes, so that applying a frame works on numbers alone. Body modes write
 * the bones through the capture-bone table and correct the spine afterwards; face modes write the
 * blend-shape weights. Unusable values are skipped one at a time, so the rest of the frame still
 * applies.
 */
#include "avatar/capture/CaptureMotion.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <glm/gtc/quaternion.hpp>

#include "platform/anim/Animator.h"
#include "platform/engine/Console.h"
#include "platform/engine/Keyboard.h"
#include "platform/engine/Rotation.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/SkinnedMeshRenderer.h"

namespace Tamsel {
namespace {

using Engine::HumanoidBone;
using HB = HumanoidBone;

// The jaw's dead zone: slightly open reads as shut and fully open still reaches 1.
float JawOpen(float v) { return std::max(v - 0.1f, 0.0f) / 0.9f; }

// Rejects the -1 of a motion the mesh lacks, and tests the index against the mesh the renderer has
// now, which need not be the one Resolve looked at.
bool ValidShape(const Engine::SkinnedMeshRenderer& renderer, int index) {
    const auto mesh = renderer.sharedMesh();
    return index >= 0 && mesh && index < mesh->blendShapeCount();
}

// Rotations are written in table order, which puts each parent bone before its children (upper
// arm, forearm, hand, fingers), so a later parent turn does not carry along a child that was
// already set.
void ApplyBones(const AnimationDriverInfo& frame, const Engine::Animator& animator) {
    for (const auto& node : CaptureBoneNodes()) {
        if (node.idx >= static_cast<int>(frame.fullDriverData.size())) continue;
        const auto& r = frame.fullDriverData[static_cast<size_t>(node.idx)].rotation;
        if (r.size() < 4) continue;
        // A detector rotation (0, 0.6, 0, 0.8) in x, y, z, w order becomes x 0, y 0, z 0.6, w 0.8:
        // a turn about the detector's y is one about the engine's z. SyntheticCapture writes the
        // inverse, so the two must change together.
        const glm::quat q(r[3], -r[0], r[2], r[1]);  // w, x, y, z
        const float length = glm::length(glm::vec4(q.x, q.y, q.z, q.w));
        // One NaN or infinite component makes the length non-finite, so this single test covers
        // all four. A zero length would divide by zero below. A usable (0, 0, 0, 2) is scaled to
        // (0, 0, 0, 1).
        if (!std::isfinite(length) || length == 0.0f) continue;
        if (auto bone = animator.GetBoneTransform(node.bodyBone)) bone->set_rotation(q / length);
    }
}

void ApplyFace(const AnimationDriverInfo& frame, const CaptureFace& face) {
    if (!face.renderer) return;
    auto& renderer = *face.renderer;
    // Cleared on each applied face frame, even one without face values; otherwise a weight the
    // animation left on this shape would add to the captured blinks.
    if (ValidShape(renderer, face.eyeCloseIdx)) renderer.SetBlendShapeWeight(face.eyeCloseIdx, 0.0f);
    const size_t values = frame.faceDriverData.size();
    // Element 0 of the frame is not read. With 53 values all 52 motions are driven, with 10 only
    // motions 0 to 8. Comparing i + 1 with the size, rather than i with size - 1, keeps an empty
    // array from wrapping around.
    for (size_t i = 0; i < kFaceMotionCount && i < face.faceBSIdxs.size() && i + 1 < values; ++i) {
        float v = frame.faceDriverData[i + 1];
        if (!std::isfinite(v)) continue;
        // The dead zone works on the 0 to 1 value, so it comes before the scaling to a weight:
        // 0.55 becomes 0.45 / 0.9 = 0.5 and then weight 50.
        if (static_cast<int>(i) == kJawOpenMotion) v = JawOpen(v);
        const int index = face.faceBSIdxs[i];
        if (ValidShape(renderer, index)) renderer.SetBlendShapeWeight(index, v * 100.0f);
    }
}

// The spine keeps the captured turn about the vertical and loses the captured lean.
void SettleSpine(const Engine::Animator& animator) {
    // If either bone is missing, the spine keeps the rotation ApplyBones gave it.
    auto hips = animator.GetBoneTransform(HB::Hips);
    auto spine = animator.GetBoneTransform(HB::Spine);
    if (!hips || !spine) return;
    // Read before the spine is overwritten. With unrotated hips, spine angles of (20, 30, 5) end
    // as (0, 30, 0); the lean then comes from the hips alone.
    const float yaw = spine->eulerAngles().y;
    spine->set_rotation(hips->rotation() * Engine::Euler(0, yaw, 0));
}

}  // namespace

// Records 0 and 10 to 17 have no node here. The highest index is 50, so a frame needs 51 records
// to drive every bone.
const std::array<CaptureBoneNode, kCaptureBoneCount>& CaptureBoneNodes() {
    static const std::array<CaptureBoneNode, kCaptureBoneCount> nodes{{
        {"Spine01", 1, HB::Spine},
        {"Spine03", 2, HB::UpperChest},
        {"Neck01", 3, HB::Neck},
        {"Clavicle_L", 4, HB::LeftShoulder},
        {"UpperArm_L", 5, HB::LeftUpperArm},
        {"LowerArm_L", 6, HB::LeftLowerArm},
        {"Clavicle_R", 7, HB::RightShoulder},
        {"UpperArm_R", 8, HB::RightUpperArm},
        {"LowerArm_R", 9, HB::RightLowerArm},
        {"Head", 18, HB::Head},
        {"Hand_L", 19, HB::LeftHand},
        {"Thumb01_L", 20, HB::LeftThumbProximal},
        {"Thumb02_L", 21, HB::LeftThumbIntermediate},
        {"Thumb03_L", 22, HB::LeftThumbDistal},
        {"Index01_L", 23, HB::LeftIndexProximal},
        {"Index02_L", 24, HB::LeftIndexIntermediate},
        {"Index03_L", 25, HB::LeftIndexDistal},
        {"Middle01_L", 26, HB::LeftMiddleProximal},
        {"Middle02_L", 27, HB::LeftMiddleIntermediate},
        {"Middle03_L", 28, HB::LeftMiddleDistal},
        {"Ring01_L", 29, HB::LeftRingProximal},
        {"Ring02_L", 30, HB::LeftRingIntermediate},
        {"Ring03_L", 31, HB::LeftRingDistal},
        {"Pinky01_L", 32, HB::LeftLittleProximal},
        {"Pinky02_L", 33, HB::LeftLittleIntermediate},
        {"Pinky03_L", 34, HB::LeftLittleDistal},
        {"Hand_R", 35, HB::RightHand},
        {"Thumb01_R", 36, HB::RightThumbProximal},
        {"Thumb02_R", 37, HB::RightThumbIntermediate},
        {"Thumb03_R", 38, HB::RightThumbDistal},
        {"Index01_R", 39, HB::RightIndexProximal},
        {"Index02_R", 40, HB::RightIndexIntermediate},
        {"Index03_R", 41, HB::RightIndexDistal},
        {"Middle01_R", 42, HB::RightMiddleProximal},
        {"Middle02_R", 43, HB::RightMiddleIntermediate},
        {"Middle03_R", 44, HB::RightMiddleDistal},
        {"Ring01_R", 45, HB::RightRingProximal},
        {"Ring02_R", 46, HB::RightRingIntermediate},
        {"Ring03_R", 47, HB::RightRingDistal},
        {"Pinky01_R", 48, HB::RightLittleProximal},
        {"Pinky02_R", 49, HB::RightLittleIntermediate},
        {"Pinky03_R", 50, HB::RightLittleDistal},
    }};
    return nodes;
}

// The position is the motion number, so entries cannot be reordered or merged. mouthFrownRight and
// mouthFrownLeft stand at 29 and 30 and again at 45 and 46; both positions resolve to the same
// shape, and the later usable value is the one that stays.
const std::array<const char*, kFaceMotionCount>& FaceMotionNames() {
    static const std::array<const char*, kFaceMotionCount> names{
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
    return names;
}

// Without a renderer or mesh every index is -1 and every motion name is reported. Names are
// appended to `missing`, which is not cleared first; the absence of the eye-close shape is not
// reported there.
CaptureFace CaptureFace::Resolve(const std::shared_ptr<Engine::SkinnedMeshRenderer>& renderer,
                                 std::vector<std::string>* missing) {
    CaptureFace face;
    face.renderer = renderer;
    face.faceBSIdxs.assign(kFaceMotionCount, -1);
    const auto mesh = renderer ? renderer->sharedMesh() : nullptr;
    for (int i = 0; i < kFaceMotionCount; ++i) {
        const char* name = FaceMotionNames()[static_cast<size_t>(i)];
        face.faceBSIdxs[static_cast<size_t>(i)] = mesh ? mesh->GetBlendShapeIndex(name) : -1;
        if (face.faceBSIdxs[static_cast<size_t>(i)] < 0 && missing) missing->push_back(name);
    }
    face.eyeCloseIdx = mesh ? mesh->GetBlendShapeIndex("Fcl_EYE_Close") : -1;
    return face;
}

// Leaves the eye-close shape alone. A default-constructed face has no renderer, so nothing
// happens.
void CaptureFace::ResetMotions() const {
    if (!renderer) return;
    for (int index : faceBSIdxs) {
        if (ValidShape(*renderer, index)) renderer->SetBlendShapeWeight(index, 0.0f);
    }
}

void ApplyCaptureFrame(const AnimationDriverInfo& frame, AIDetectType mode, const Engine::Animator& animator,
                       const CaptureFace& face) {
    if (CapturesBody(mode)) ApplyBones(frame, animator);
    if (CapturesFace(mode)) ApplyFace(frame, face);
    // Has to follow ApplyBones, since it takes its turn from the spine rotation written there.
    if (CapturesBody(mode)) SettleSpine(animator);
    if (Engine::Keyboard::GetKeyDown(Engine::KeyCode::A)) Engine::Console::Log(FaceValuesLine(frame));
}

// Values {0, 0.5} give "0, 0.5, " with the trailing separator; no values give an empty string.
std::string FaceValuesLine(const AnimationDriverInfo& frame) {
    std::ostringstream line;
    for (float v : frame.faceDriverData) line << v << ", ";
    return line.str();
}

}  // namespace Tamsel
