// The 14 body regions and the skeleton bones each one shapes.
#pragma once

#include <map>
#include <string>

#include "avatar/data/BoneScaleType.h"

namespace Tamsel {

// The bones of one region: a left one, and a right one for a region of two (empty otherwise).
struct BoneName {
    explicit BoneName(std::string left) : leftBone(std::move(left)) {}
    BoneName(std::string left, std::string right) : leftBone(std::move(left)), rightBone(std::move(right)) {}

    std::string leftBone;
    std::string rightBone;
};

class BoneDefine {
public:
    // Region to bones, one entry per region, made on first use.
    static const std::map<BoneScaleType, BoneName>& boneMap();
    // The bones of a region; none for a number outside the regions.
    static const BoneName* Find(BoneScaleType type);
};

}  // namespace Tamsel
