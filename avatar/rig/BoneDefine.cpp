/*
 * Maps each body region to the names of the one or two skeleton bones it shapes.
 */
#include "avatar/rig/BoneDefine.h"

namespace Tamsel {

// The table is built once and lives until the program ends, so references and pointers into it may
// be kept.
const std::map<BoneScaleType, BoneName>& BoneDefine::boneMap() {
    static const std::map<BoneScaleType, BoneName> map = {
        {BoneScaleType::Head, BoneName("Head")},
        {BoneScaleType::Neck, BoneName("Neck01")},
        {BoneScaleType::Chest, BoneName("Spine03")},
        {BoneScaleType::Breast, BoneName("Bust01_L", "Bust01_R")},
        {BoneScaleType::Body, BoneName("Spine01")},
        {BoneScaleType::Hip, BoneName("Hip")},
        {BoneScaleType::Shoulder, BoneName("Clavicle_L", "Clavicle_R")},
        {BoneScaleType::UpperArm, BoneName("UpperArm_L", "UpperArm_R")},
        {BoneScaleType::LowerArm, BoneName("LowerArm_L", "LowerArm_R")},
        {BoneScaleType::Hand, BoneName("Hand_L", "Hand_R")},
        {BoneScaleType::UpperLeg, BoneName("Thigh_L", "Thigh_R")},
        {BoneScaleType::LowerLeg, BoneName("Calf_L", "Calf_R")},
        {BoneScaleType::Foot, BoneName("Foot_L", "Foot_R")},
        {BoneScaleType::Toe, BoneName("Ball_L", "Ball_R")},
    };
    return map;
}

// Uses find because a number cast to the enum may lie outside the table: 14 gives none, where 13
// gives the two Ball bones.
const BoneName* BoneDefine::Find(BoneScaleType type) {
    const auto& map = boneMap();
    auto it = map.find(type);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace Tamsel
