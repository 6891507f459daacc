/*
 * Keeps the bones of a humanoid at the world scales wanted for their body regions. Init ties
 * region data to dataDict and makes a scaler per bone found, stored both in boneList and, by
 * region, in boneDict. The setters and the import change region data alone; LateUpdate carries
 * those values to the scalers and from there into the transforms, then pitches the feet. Init must
 * have run before the setters find a region, and the order in which it creates bones is the order
 * in which they are scaled.
 */
#include "avatar/scaler/BodyScaler.h"

#include <cmath>
#include <string>

#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Rotation.h"

namespace Tamsel {
namespace {

using Engine::HumanoidBone;
using HB = HumanoidBone;
using BT = BoneScaleType;

// The result points at the transform but shares ownership of the game object, so a weak pointer
// made from it expires when the object's last owner lets go.
std::shared_ptr<Engine::Transform> TransformOf(const std::shared_ptr<Engine::GameObject>& object) {
    return object ? std::shared_ptr<Engine::Transform>(object, &object->transform()) : nullptr;
}

}  // namespace

// Divides the wanted world scale by what the ancestors contribute. With a local scale of 2 and a
// world scale of 3 the factor is 1.5, so a wanted 1.2 gives a local scale of 1.2 / 1.5 = 0.8. A
// bone that no longer exists is skipped.
void BodyScaler::BoneScaler::Apply() const {
    auto t = bone.lock();
    if (!t) return;
    const glm::vec3 local = t->localScale();
    const glm::vec3 world = t->lossyScale();
    const Engine::Transform* parent = t->parentTransform();
    const glm::vec3 parentWorld = parent ? parent->lossyScale() : glm::vec3(1);
    glm::vec3 scale = local;
    for (int axis = 0; axis < 3; ++axis) {
        // A local scale of 0 makes the world scale 0 as well, and 0 / 0 would tell nothing about
        // the ancestors, hence the parent's own world scale.
        const float factor = local[axis] != 0.0f ? world[axis] / local[axis] : parentWorld[axis];
        const float wanted = userScale[axis] / factor;
        // The division above may yield infinity or NaN; this test keeps such a value out of the
        // transform, where it would spread to the children.
        if (factor != 0.0f && std::isfinite(factor) && std::isfinite(wanted)) scale[axis] = wanted;
    }
    t->set_localScale(scale);
}

void BodyScaler::Init() {
    // The map is emptied before the imported objects are freed, so it holds no pointer to a
    // deleted region. The regions are filled in before the animator is looked up, which lets the
    // setters work even without one.
    dataDict.Clear();
    imported_.clear();
    for (BoneScaleData* region : {&head, &neck, &chest, &breast, &body, &hip, &shoulder, &upperArm, &lowerArm, &hand,
                                  &upperLeg, &lowerLeg, &foot, &toe}) {
        dataDict[region->type] = region;
    }
    animator = GetComponent<Engine::Animator>();
    boneList.clear();
    boneDict.Clear();
    if (!animator) return;
    const auto add = [this](HB humanoid, BT type) {
        if (auto bone = animator->GetBoneTransform(humanoid)) CreateBone(bone, type);
    };
    // Parents are added before their children, hips first and then up the spine and out along the
    // limbs. Scaling a bone changes the world scale of those below it, so a child handled before
    // its parent would end up with the wrong size.
    add(HB::Hips, BT::Hip);
    add(HB::Spine, BT::Body);
    add(HB::UpperChest, BT::Chest);
    // The breast region needs both bones; with either missing it has none.
    const auto upperChest = animator->GetBoneTransform(HB::UpperChest);
    const auto left = upperChest ? TransformOf(upperChest->Find("Bust01_L")) : nullptr;
    const auto right = upperChest ? TransformOf(upperChest->Find("Bust01_R")) : nullptr;
    if (left && right) {
        CreateBone(left, BT::Breast);
        CreateBone(right, BT::Breast);
    } else {
        Engine::Console::LogError("胸部的骨骼不存在");
    }
    add(HB::Neck, BT::Neck);
    add(HB::Head, BT::Head);
    add(HB::LeftShoulder, BT::Shoulder);
    add(HB::LeftUpperArm, BT::UpperArm);
    add(HB::LeftLowerArm, BT::LowerArm);
    add(HB::LeftHand, BT::Hand);
    add(HB::RightShoulder, BT::Shoulder);
    add(HB::RightUpperArm, BT::UpperArm);
    add(HB::RightLowerArm, BT::LowerArm);
    add(HB::RightHand, BT::Hand);
    add(HB::LeftUpperLeg, BT::UpperLeg);
    add(HB::LeftLowerLeg, BT::LowerLeg);
    add(HB::LeftFoot, BT::Foot);
    add(HB::LeftToes, BT::Toe);
    add(HB::RightUpperLeg, BT::UpperLeg);
    add(HB::RightLowerLeg, BT::LowerLeg);
    add(HB::RightFoot, BT::Foot);
    add(HB::RightToes, BT::Toe);
}

// Both lists share one scaler, so a target set through boneDict is what boneList later applies.
// The target starts as the bone's present world scale. A null bone gets a scaler whose Apply does
// nothing.
std::shared_ptr<BodyScaler::BoneScaler> BodyScaler::CreateBone(const std::shared_ptr<Engine::Transform>& bone,
                                                               BoneScaleType type) {
    auto scaler = std::make_shared<BoneScaler>(bone, bone ? bone->lossyScale() : glm::vec3(1));
    boneList.push_back(scaler);
    boneDict[type].push_back(scaler);
    return scaler;
}

// The first pass hands out the targets by region, the second writes the transforms in creation
// order. A region absent from dataDict leaves its scalers at their previous targets.
void BodyScaler::Apply() {
    for (const auto& [type, scalers] : boneDict) {
        BoneScaleData* wanted = Region(type);
        if (!wanted) continue;
        for (const auto& scaler : scalers) scaler->SetScale(wanted->x, wanted->y, wanted->z);
    }
    for (const auto& scaler : boneList) scaler->Apply();
}

// The pitch is multiplied onto the foot's current local rotation, on the right, so it turns about
// the foot's own x axis. It relies on the animation step writing that rotation anew before each
// call; otherwise the turns add up.
void BodyScaler::LateUpdate() {
    Apply();
    if (!animator) return;
    const glm::quat pitch = Engine::Euler(rotAngle, 0, 0);
    for (HB foot : {HB::LeftFoot, HB::RightFoot}) {
        if (auto bone = animator->GetBoneTransform(foot)) bone->set_localRotation(bone->localRotation() * pitch);
    }
}

BoneScaleData* BodyScaler::Region(BoneScaleType type) const {
    BoneScaleData* const* found = dataDict.Find(type);
    return found ? *found : nullptr;
}

std::string BodyScaler::Missing(BoneScaleType type) {
    return "BodyScaler: no region " + std::to_string(static_cast<int>(type)) + " in the wanted scales";
}

// The setters go through here, so a missing region is reported before anything is written. The
// callback gets the object dataDict points to, be it a stored field or an imported one.
template <class F>
BodyScaler::Status BodyScaler::Write(BoneScaleType type, F&& write) {
    BoneScaleData* region = Region(type);
    if (!region) return Status::Fail(Missing(type));
    write(*region);
    return Status::Ok(true);
}

BodyScaler::Status BodyScaler::SetBoneScale(BoneScaleType type, float x, float y, float z) {
    return Write(type, [&](BoneScaleData& d) {
        d.x = x;
        d.y = y;
        d.z = z;
    });
}

BodyScaler::Status BodyScaler::SetBoneScale(BoneScaleType type, const glm::vec3& value) {
    return SetBoneScale(type, value.x, value.y, value.z);
}

Engine::Result<glm::vec3> BodyScaler::GetBoneScale(BoneScaleType type) const {
    const BoneScaleData* region = Region(type);
    if (!region) return Engine::Result<glm::vec3>::Fail(Missing(type));
    return Engine::Result<glm::vec3>::Ok({region->x, region->y, region->z});
}

// The test asks whether the lookup succeeded, not whether the scale is nonzero, and a failure
// passes its message on.
Engine::Result<float> BodyScaler::GetBoneScaleX(BoneScaleType type) const {
    auto scale = GetBoneScale(type);
    return scale ? Engine::Result<float>::Ok(scale.value.x) : Engine::Result<float>::Fail(scale.error);
}

Engine::Result<float> BodyScaler::GetBoneScaleY(BoneScaleType type) const {
    auto scale = GetBoneScale(type);
    return scale ? Engine::Result<float>::Ok(scale.value.y) : Engine::Result<float>::Fail(scale.error);
}

Engine::Result<float> BodyScaler::GetBoneScaleZ(BoneScaleType type) const {
    auto scale = GetBoneScale(type);
    return scale ? Engine::Result<float>::Ok(scale.value.z) : Engine::Result<float>::Fail(scale.error);
}

BodyScaler::Status BodyScaler::SetBoneScaleX(BoneScaleType type, float value) {
    return Write(type, [&](BoneScaleData& d) { d.x = value; });
}

BodyScaler::Status BodyScaler::SetBoneScaleY(BoneScaleType type, float value) {
    return Write(type, [&](BoneScaleData& d) { d.y = value; });
}

BodyScaler::Status BodyScaler::SetBoneScaleZ(BoneScaleType type, float value) {
    return Write(type, [&](BoneScaleData& d) { d.z = value; });
}

// Null entries are skipped. Entries written before a missing region is met keep their new values.
BodyScaler::Status BodyScaler::SetBodyScale(const Engine::OrderedMap<BoneScaleType, BoneScaleData*>& data) {
    for (const auto& [type, value] : data) {
        if (!value) continue;
        auto status = SetBoneScale(type, value->x, value->y, value->z);
        if (!status) return status;
    }
    return Status::Ok(true);
}

// The number is cast to a region type unchecked; one that dataDict does not hold comes back as an
// error from SetBoneScale.
BodyScaler::Status BodyScaler::SetBodyScale(const Engine::OrderedMap<int, BoneScaleData*>& data) {
    for (const auto& [type, value] : data) {
        if (!value) continue;
        auto status = SetBoneScale(static_cast<BoneScaleType>(type), value->x, value->y, value->z);
        if (!status) return status;
    }
    return Status::Ok(true);
}

BodyScaler::Status BodyScaler::Copy(BodyScaleData& bodyData) {
    auto regions = bodyData.ToMap();
    if (!regions) return Status::Fail(regions.error);
    return SetBodyScale(regions.value);
}

// Looks up each target region by its own type rather than by the index. Regions copied before a
// missing one stay copied.
BodyScaler::Status BodyScaler::CopyTo(BodyScaleData& bodyData) const {
    for (int i = 0; i < kBoneScaleTypeCount; ++i) {
        BoneScaleData* region = bodyData.Region(i);
        const BoneScaleData* wanted = Region(region->type);
        if (!wanted) return Status::Fail(Missing(region->type));
        region->Copy(*wanted);
    }
    return Status::Ok(true);
}

BodyShapeMap BodyScaler::ExportData() const {
    BodyShapeMap map;
    for (const auto& [type, region] : dataDict) {
        map.Add(static_cast<int>(type), {region->x, region->y, region->z});
    }
    return map;
}

void BodyScaler::ImportData(const BodyShapeMap* map) {
    if (!map) return;
    for (const auto& [key, values] : *map) {
        // A reference into the map, so that assigning it below swaps the pointer in place; a new
        // key starts an entry. Stored fields are not in imported_, so the erase leaves them alone.
        BoneScaleData*& entry = dataDict[static_cast<BoneScaleType>(key)];
        // An object an earlier import made is no longer needed once replaced.
        std::erase_if(imported_, [entry](const auto& made) { return made.get() == entry; });
        imported_.push_back(std::make_unique<BoneScaleData>(key, values));
        entry = imported_.back().get();
    }
}

// Resets the objects dataDict points to now; a stored field that an import has replaced keeps its
// values.
void BodyScaler::Clear() {
    for (const auto& [type, region] : dataDict) region->Reset();
}

}  // namespace Tamsel
