// Building the rig, its lookups and its end.
#include "avatar/rig/RoleBoneData.h"

#include "core/log/UnityLogHelper.h"
#include "platform/engine/GameObject.h"
#include "platform/mesh/SkinnedMeshRenderer.h"

namespace Tamsel {

using Common::UnityLogHelper;

const std::array<const char*, 15> RoleBoneData::leftHand = {
    "Index01_L", "Index02_L", "Index03_L", "Middle01_L", "Middle02_L", "Middle03_L", "Pinky01_L", "Pinky02_L",
    "Pinky03_L", "Ring01_L",  "Ring02_L",  "Ring03_L",   "Thumb01_L",  "Thumb02_L",  "Thumb03_L"};
const std::array<const char*, 15> RoleBoneData::rightHand = {
    "Index01_R", "Index02_R", "Index03_R", "Middle01_R", "Middle02_R", "Middle03_R", "Pinky01_R", "Pinky02_R",
    "Pinky03_R", "Ring01_R",  "Ring02_R",  "Ring03_R",   "Thumb01_R",  "Thumb02_R",  "Thumb03_R"};

RoleBoneData::RoleBoneData() { ResetCaptureBones(); }

RoleBoneData::~RoleBoneData() = default;

void RoleBoneData::Create(const std::shared_ptr<Engine::GameObject>& faceObj,
                          const std::shared_ptr<Engine::GameObject>& bodyObj) {
    // Everything is checked before anything is built: a refused build leaves no rig.
    auto refuse = [](const std::string& why) {
        UnityLogHelper::Error("RoleBoneData.Create: " + why + "; no rig is built");
    };
    // A second build would replace the skeleton that the bone pointers below and the existing
    // parts refer to.
    if (skeleton) return refuse("the rig is built already");
    if (!Engine::IsAlive(faceObj) || !Engine::IsAlive(bodyObj)) return refuse("the face or body object is none");
    auto body = bodyObj->GetComponentInChildren<Engine::SkinnedMeshRenderer>();
    if (!body) return refuse(bodyObj->name() + " has no skinned mesh renderer");
    if (!body->sharedMesh()) return refuse("the body renderer of " + bodyObj->name() + " has no mesh");
    auto faceRoot = faceObj->transform().Find("Root");
    if (!faceRoot) return refuse(faceObj->name() + " has no child \"Root\"");
    // This is the last step that can refuse; members are assigned only after it.
    auto built = Skeleton::Create(body->bones(), body->sharedMesh()->bindposes());
    if (!built) return refuse(built.error);

    bodySkinned = body;
    skeleton = std::move(built.value);
    // A face object without a skinned renderer is no reason to refuse, so faceSkinned may be none.
    faceSkinned = faceObj->GetComponentInChildren<Engine::SkinnedMeshRenderer>();
    faceObj_ = faceObj;
    std::vector<std::shared_ptr<Engine::Transform>> transforms;
    // Collects the transforms parents first; returning true keeps the walk going.
    faceRoot->VisitPreOrder([&](const Engine::GameObject& go) {
        transforms.push_back(go.transform().shared());
        return true;
    });
    skeleton->SetTransform(transforms);
    // These are plain pointers into the skeleton, which owns the bones, so they hold only as long
    // as it does.
    footL_ = skeleton->Find("Foot_L");
    footR_ = skeleton->Find("Foot_R");
    hip_ = skeleton->Find("Hip");
    // The body goes through the same path as a garment, under the reserved key -2; combining
    // another object under that key would replace it. The skeleton must have its transforms by
    // now, because the part's renderer is bound to them.
    CombineSkinned(bodyObj, -2);
    ResolveCaptureData();
}

// An unknown bone and one whose object is gone both give the origin, which is also a possible real
// position; GetBoneT tells the cases apart.
glm::vec3 RoleBoneData::GetBonePosition(const std::string& boneName) const {
    Bone* bone = GetBone(boneName);
    Engine::Transform* t = bone ? bone->liveTransform() : nullptr;
    return t ? t->position() : glm::vec3(0.0f);
}

std::shared_ptr<Engine::Transform> RoleBoneData::GetBoneT(const std::string& boneName) const {
    Bone* bone = GetBone(boneName);
    // The bone keeps its transform pointer after the scene object is destroyed, hence the check
    // for life before handing it out.
    return bone && bone->liveTransform() ? bone->transform : nullptr;
}

// Zero can stand for an unknown name because Bone::SetScale never stores a factor near 0. An
// unshaped bone gives (1, 1, 1).
glm::vec3 RoleBoneData::GetScale(const std::string& boneName) const {
    Bone* bone = GetBone(boneName);
    return bone ? bone->scale : glm::vec3(0.0f);
}

Bone* RoleBoneData::GetBone(const std::string& boneName) const { return skeleton ? skeleton->Find(boneName) : nullptr; }

// Each part destroys its mesh copy and extra bones before the entries are dropped. Mounted props
// are not touched here.
void RoleBoneData::OnDestroy() {
    for (const auto& [key, data] : dataDict) data->Destroy();
    dataDict.Clear();
}

}  // namespace Tamsel
