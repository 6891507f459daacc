/*
 * Turns a bone number into its name by position in a fixed table, and gives an empty view for a
 * number outside it.
 */
#include "platform/anim/HumanoidBone.h"

#include <array>

namespace Tamsel::Engine {

std::string_view HumanoidBoneName(int bone) {
    // The position is the number, so an entry put in the middle would rename the bones after it.
    // The fingers run hand by hand, three joints each from thumb to little: 24 is
    // LeftThumbProximal and 39, fifteen further on, is RightThumbProximal. UpperChest stands last,
    // at 54, apart from Chest at 8.
    static constexpr std::array<std::string_view, kHumanoidBoneCount> kNames = {
        "Hips",
        "LeftUpperLeg",
        "RightUpperLeg",
        "LeftLowerLeg",
        "RightLowerLeg",
        "LeftFoot",
        "RightFoot",
        "Spine",
        "Chest",
        "Neck",
        "Head",
        "LeftShoulder",
        "RightShoulder",
        "LeftUpperArm",
        "RightUpperArm",
        "LeftLowerArm",
        "RightLowerArm",
        "LeftHand",
        "RightHand",
        "LeftToes",
        "RightToes",
        "LeftEye",
        "RightEye",
        "Jaw",
        "LeftThumbProximal",
        "LeftThumbIntermediate",
        "LeftThumbDistal",
        "LeftIndexProximal",
        "LeftIndexIntermediate",
        "LeftIndexDistal",
        "LeftMiddleProximal",
        "LeftMiddleIntermediate",
        "LeftMiddleDistal",
        "LeftRingProximal",
        "LeftRingIntermediate",
        "LeftRingDistal",
        "LeftLittleProximal",
        "LeftLittleIntermediate",
        "LeftLittleDistal",
        "RightThumbProximal",
        "RightThumbIntermediate",
        "RightThumbDistal",
        "RightIndexProximal",
        "RightIndexIntermediate",
        "RightIndexDistal",
        "RightMiddleProximal",
        "RightMiddleIntermediate",
        "RightMiddleDistal",
        "RightRingProximal",
        "RightRingIntermediate",
        "RightRingDistal",
        "RightLittleProximal",
        "RightLittleIntermediate",
        "RightLittleDistal",
        "UpperChest",
    };
    // The range is tested first because the array's operator[] checks nothing; -1 gives an empty
    // view.
    return bone >= 0 && bone < kHumanoidBoneCount ? kNames[static_cast<size_t>(bone)] : std::string_view();
}

}  // namespace Tamsel::Engine
