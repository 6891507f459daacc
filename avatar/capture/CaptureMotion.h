// Applying a capture frame to a humanoid: the capture-bone table and the face motions, and the
// application the rig runs as the last step of its frame while capture is on.
//
// The rotation of bone record `idx` goes, turned from the detector's axes into the engine's
// ((x, y, z, w) -> (-x, z, y, w)), to the world rotation of the animator's transform for the
// node's humanoid bone; face motion i takes frame value i + 1, times 100, on its blend shape.
// What a frame cannot drive is left as the animation posed it: a record past the end of the
// bone array, a rotation with fewer than four values, one not finite or of zero length (the
// others are normalised), face values past the 52 motions or not finite, and blend shapes the
// face mesh lacks.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "avatar/capture/AIDetectType.h"
#include "avatar/capture/AnimationDriverInfo.h"
#include "platform/anim/HumanoidBone.h"

namespace Tamsel::Engine {
class Animator;
class SkinnedMeshRenderer;
}  // namespace Tamsel::Engine

namespace Tamsel {

inline constexpr int kFaceMotionCount = 52;
inline constexpr int kCaptureBoneCount = 42;
inline constexpr int kJawOpenMotion = 24;

struct CaptureBoneNode {
    const char* name;  // the skeleton bone
    int idx;           // its record in fullDriverData
    Engine::HumanoidBone bodyBone;
};

// The 42 capture bones in application order (no hips or legs).
const std::array<CaptureBoneNode, kCaptureBoneCount>& CaptureBoneNodes();
// The 52 face-motion blend-shape names; motion i takes frame value i + 1.
const std::array<const char*, kFaceMotionCount>& FaceMotionNames();

// The face a rig drives: its renderer, each motion's blend-shape index (-1 when the mesh lacks
// it) and the index of "Fcl_EYE_Close" (-1 likewise).
struct CaptureFace {
    std::shared_ptr<Engine::SkinnedMeshRenderer> renderer;
    std::vector<int> faceBSIdxs;
    int eyeCloseIdx = -1;

    // The indexes from the renderer's mesh; `missing` gets the motions' names it lacks.
    static CaptureFace Resolve(const std::shared_ptr<Engine::SkinnedMeshRenderer>& renderer,
                               std::vector<std::string>* missing = nullptr);
    // Every face-motion blend shape the mesh has back to weight 0.
    void ResetMotions() const;
};

// Applies one frame in the given mode to the animator's humanoid bones and the face.
void ApplyCaptureFrame(const AnimationDriverInfo& frame, AIDetectType mode, const Engine::Animator& animator,
                       const CaptureFace& face);

// The frame's face values, each followed by ", " (the line key A writes to the console).
std::string FaceValuesLine(const AnimationDriverInfo& frame);

}  // namespace Tamsel
