// Body shaping by region and by bone, and the body-shape exchange map.
#include <cmath>

#include "avatar/rig/BoneDefine.h"
#include "avatar/rig/RoleBoneData.h"
#include "core/log/UnityLogHelper.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Mathf.h"

namespace Tamsel {
namespace {

// Factors that are not finite (from a damaged shape) shape nothing.
bool CheckFactors(const std::string& what, float x, float y, float z) {
    if (std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) return true;
    Common::UnityLogHelper::Error("RoleBoneData.SetScale: " + what + " needs finite factors, not (" +
                                  std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) +
                                  "); nothing is shaped");
    return false;
}

// The regions as ExportScaleData writes them: alphabetical by name.
constexpr BoneScaleType kExportOrder[kBoneScaleTypeCount] = {
    BoneScaleType::Body,     BoneScaleType::Breast,   BoneScaleType::Chest,    BoneScaleType::Foot,
    BoneScaleType::Hand,     BoneScaleType::Head,     BoneScaleType::Hip,      BoneScaleType::LowerArm,
    BoneScaleType::LowerLeg, BoneScaleType::Neck,     BoneScaleType::Shoulder, BoneScaleType::Toe,
    BoneScaleType::UpperArm, BoneScaleType::UpperLeg,
};

bool IsRegion(int key) { return key >= 0 && key < kBoneScaleTypeCount; }

}  // namespace

void RoleBoneData::SetScale(BoneScaleType type, float x, float y, float z) {
    if (!skeleton || !CheckFactors("region " + std::to_string(static_cast<int>(type)), x, y, z)) return;
    if (type == BoneScaleType::Toe) return;  // the toes follow the feet
    if (type == BoneScaleType::Head) return ShapeHead(x, y, z);
    const BoneName* bones = BoneDefine::Find(type);
    if (!bones) return;
    SetScale(bones->leftBone, x, y, z);
    if (!bones->rightBone.empty()) SetScale(bones->rightBone, x, y, z);
}

void RoleBoneData::SetScale(const std::string& boneName, float x, float y, float z) {
    if (!skeleton || !CheckFactors(boneName, x, y, z)) return;
    ShapeBone(boneName, x, y, z);
    // The cascades: the fingers follow the hands, the toes the feet, the middle spine the lower.
    if (boneName == "Hand_L") {
        for (const char* finger : leftHand) ShapeBone(finger, x, y, z);
    } else if (boneName == "Hand_R") {
        for (const char* finger : rightHand) ShapeBone(finger, x, y, z);
    } else if (boneName == "Foot_L") {
        ShapeBone("Ball_L", x, y, z);
    } else if (boneName == "Foot_R") {
        ShapeBone("Ball_R", x, y, z);
    } else if (boneName == "Spine01") {
        ShapeBone("Spine02", x, y, z);
    }
    // Each part's mesh takes its bind poses once for the bone and its cascade.
    for (const auto& [key, data] : dataDict) data->WriteBindposes();
}

void RoleBoneData::ShapeBone(const std::string& boneName, float x, float y, float z) {
    const glm::mat4 pose = skeleton->SetBoneScale(boneName, x, y, z);
    if (!skeleton->Find(boneName)) return;
    for (const auto& [key, data] : dataDict) data->PlaceBindMat(boneName, pose);
}

// The head scales as a transform, with everything under it: per axis a value approximately 1
// keeps the head's current scale.
void RoleBoneData::ShapeHead(float x, float y, float z) {
    Bone* head = skeleton->Find("Head");
    if (!head) {
        Engine::Console::LogError("Invalid bone name: Head");
        return;
    }
    Engine::Transform* t = head->liveTransform();
    if (!t) return;
    glm::vec3 scale = t->localScale();
    const float values[3] = {x, y, z};
    for (int axis = 0; axis < 3; ++axis) {
        if (!Engine::Mathf::Approximately(values[axis], 1.0f)) scale[axis] = values[axis];
    }
    t->set_localScale(scale);
    head->scale = scale;
}

glm::vec3 RoleBoneData::GetBoneScale(BoneScaleType type) const {
    const BoneName* bones = BoneDefine::Find(type);
    Bone* bone = bones ? GetBone(bones->leftBone) : nullptr;
    return bone ? bone->scale : glm::vec3(1.0f);
}

BodyShapeMap RoleBoneData::ExportScaleData() const {
    BodyShapeMap map;
    for (BoneScaleType type : kExportOrder) {
        const glm::vec3 s = GetBoneScale(type);
        map.Add(static_cast<int>(type), {s.x, s.y, s.z});
    }
    return map;
}

void RoleBoneData::ImportScaleData(const BodyShapeMap* map) {
    if (!map) return;
    for (const auto& [key, values] : *map) ImportRegion(key, values);
}

void RoleBoneData::ImportScaleData(const Engine::OrderedMap<int, glm::vec3>* map) {
    if (!map) return;
    for (const auto& [key, v] : *map) ImportRegion(key, {v.x, v.y, v.z});
}

void RoleBoneData::ImportRegion(int key, const std::vector<float>& values) {
    if (!IsRegion(key)) return;
    if (const char* why = BodyShapeEntryError(values)) {
        Common::UnityLogHelper::Error("RoleBoneData.ImportScaleData: region " + std::to_string(key) + " " + why +
                                      "; it is skipped");
        return;
    }
    SetScale(static_cast<BoneScaleType>(key), values[0], values[1], values[2]);
}

}  // namespace Tamsel
