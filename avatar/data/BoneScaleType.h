// The 14 body regions of body shaping, numbered as the body-shape exchange map keys them.
#pragma once

namespace Tamsel {

enum class BoneScaleType : int {
    Head = 0,
    Neck = 1,
    Chest = 2,
    Breast = 3,
    Body = 4,
    Hip = 5,
    Shoulder = 6,
    UpperArm = 7,
    LowerArm = 8,
    Hand = 9,
    UpperLeg = 10,
    LowerLeg = 11,
    Foot = 12,
    Toe = 13,
};

inline constexpr int kBoneScaleTypeCount = 14;

}  // namespace Tamsel
