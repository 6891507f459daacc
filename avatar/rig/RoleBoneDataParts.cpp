// Skinned parts re-bound onto the shared skeleton, and mounted props.
#include <unordered_set>

#include "avatar/rig/RoleBoneData.h"
#include "core/log/UnityLogHelper.h"
#include "platform/engine/Engine.h"
#include "platform/mesh/SkinnedMeshRenderer.h"

namespace Tamsel {

using Common::UnityLogHelper;

// --- one part

void RoleBoneData::Data::SetExtraList(const std::vector<std::shared_ptr<Engine::Transform>>& list) {
    // Runs after CollectExtraBones has moved these bones, so the parent names recorded are those
    // of skeleton bones; UpdateBoneLength looks them up later.
    extraInfos.clear();
    for (const auto& t : list) {
        Engine::Transform* parent = t ? t->parentTransform() : nullptr;
        extraInfos.push_back({t, parent ? parent->name() : std::string()});
    }
}

// Needs SetExtraList to have run and skinned to be set. A missing transform still gets a zero
// entry, which keeps originVec index for index with extraInfos.
void RoleBoneData::Data::Init(const std::shared_ptr<Skeleton>& rigSkeleton) {
    skeleton = rigSkeleton;
    originVec.clear();
    for (const auto& info : extraInfos)
        originVec.push_back(info.transform ? info.transform->localPosition() : glm::vec3(0));
    // The renderer gets its own copy of the mesh, so writing bind poses for this rig's shape
    // leaves other users of the source mesh alone.
    mesh = skinned->sharedMesh()->Copy();
    skinned->set_sharedMesh(mesh);
    bindposes = mesh->bindposes();
    map.clear();
    const auto bones = skinned->bones();
    for (size_t i = 0; i < bones.size(); ++i) {
        // The value is the bone's slot in the renderer's list, which is also its bind pose index;
        // empty slots are skipped but still counted.
        if (bones[i]) map.emplace(bones[i]->name(), static_cast<int>(i));
    }
}

// Changes only the array in memory and returns false when the part does not use the bone, has no
// bind pose for its slot, or has lost its objects. The mesh sees nothing until WriteBindposes, so
// a caller can place many bones and pay for one upload.
bool RoleBoneData::Data::PlaceBindMat(const std::string& boneName, const glm::mat4& mat) {
    auto it = map.find(boneName);
    if (it == map.end() || it->second >= static_cast<int>(bindposes.size())) return false;
    if (!Engine::IsAlive(obj) || !Engine::IsAlive(skinned)) return false;
    auto rendererObject = skinned->gameObject();
    if (!rendererObject) return false;
    // The skeleton's poses are relative to the body mesh, whose space is taken as the part
    // object's own (both hang under the rig with their local poses): carry the pose into the
    // space of the part's renderer.
    bindposes[static_cast<size_t>(it->second)] =
        mat * obj->transform().worldToLocalMatrix() * rendererObject->transform().localToWorldMatrix();
    placed_ = true;
    return true;
}

// Does nothing to the mesh if no pose was placed since the last call, so it is cheap to call on
// every part after shaping a bone that only some of them use.
void RoleBoneData::Data::WriteBindposes() {
    if (mesh && placed_) mesh->set_bindposes(bindposes);
    placed_ = false;
}

void RoleBoneData::Data::SetBindMat(const std::string& boneName, const glm::mat4& mat) {
    if (PlaceBindMat(boneName, mat)) WriteBindposes();
}

// Moves the part's extra bones along with their scaled parent. LateUpdate calls it after
// Skeleton::Update, so the parents already stand at their shaped positions.
void RoleBoneData::Data::UpdateBoneLength() {
    if (!skeleton) return;
    for (size_t i = 0; i < extraInfos.size() && i < originVec.size(); ++i) {
        const TransInfo& info = extraInfos[i];
        // The head transform carries the head's scale itself: its extra bones need no stretch.
        if (!info.transform || !info.transform->gameObject().IsAlive() || info.parentName == "Head") continue;
        Bone* parent = skeleton->Find(info.parentName);
        Engine::Transform* parentT = parent ? parent->liveTransform() : nullptr;
        if (!parentT) continue;
        const glm::vec3 d = parent->scale - glm::vec3(1.0f);
        // A scale within about 0.00001 of one (squared, about 1e-10) counts as unshaped, and the
        // extra bone is left where it is.
        if (d.x * d.x + d.y * d.y + d.z * d.z < 9.9999994e-11f) continue;
        // Computed from the rest offset each time, so the stretch does not build up over frames: a
        // rest offset of (0, 0.1, 0) under a scale of (1, 1.5, 1) gives (0, 0.15, 0) in the
        // parent's space every time.
        info.transform->set_position(parentT->TransformPoint(originVec[i] * parent->scale));
    }
}

void RoleBoneData::Data::Destroy() {
    if (mesh) {
        // The copy goes: the renderer is left without a mesh, as with a destroyed mesh.
        if (Engine::IsAlive(skinned) && skinned->sharedMesh() == mesh) skinned->set_sharedMesh(nullptr);
        mesh.reset();
    }
    // The extra bones hang under the shared skeleton, not under the part, so they would outlive it
    // if they were not destroyed here.
    for (const auto& info : extraInfos) {
        if (info.transform && info.transform->gameObject().IsAlive())
            Engine::DestroyImmediate(info.transform->gameObject().shared_from_this());
    }
    extraInfos.clear();
}

// --- combining

bool RoleBoneData::CheckPart(const Engine::GameObject& combineObj, const Engine::SkinnedMeshRenderer& renderer) const {
    if (!renderer.sharedMesh()) {
        UnityLogHelper::Error("RoleBoneData.CombineSkinned: the renderer of " + combineObj.name() +
                              " has no mesh; it is not combined");
        return false;
    }
    // Data::map holds one slot per name, so a second bone of the same name would never receive a
    // shaped bind pose. Empty slots are allowed.
    std::unordered_set<std::string> names;
    for (const auto& bone : renderer.bones()) {
        if (bone && !names.insert(bone->name()).second) {
            UnityLogHelper::Error("RoleBoneData.CombineSkinned: the bone list of " + combineObj.name() + " names \"" +
                                  bone->name() + "\" twice; it is not combined");
            return false;
        }
    }
    return true;
}

// Rebinds a part's renderer from its own bones to the skeleton's bones of the same names, keeps
// the bones the skeleton lacks as extras, and records the result under the key. The key's previous
// part is removed first, so the key stays empty if the new part is then refused. A part without a
// renderer is only parented to the rig.
void RoleBoneData::CombineSkinned(const std::shared_ptr<Engine::GameObject>& combineObj, int key) {
    if (!skeleton || !Engine::IsAlive(combineObj)) return;
    RemoveSkinned(key);
    auto partRoot = combineObj->transform().Find("Root");
    if (!partRoot) {
        UnityLogHelper::Error("Invalid combine GameObject: " + combineObj->name());
        return;
    }
    // A part that cannot be recorded is refused before any of it changes.
    auto renderer = combineObj->GetComponentInChildren<Engine::SkinnedMeshRenderer>();
    if (renderer && !CheckPart(*combineObj, *renderer)) return;
    if (auto self = gameObject()) combineObj->SetParent(self);
    if (!renderer) return;
    renderer->set_updateWhenOffscreen(isUpdateOffScreen);

    auto bones = renderer->bones();
    for (auto& bone : bones) {
        // A bone the skeleton does not know, or whose shared transform is gone, keeps the part's
        // own transform.
        Bone* shared = bone ? skeleton->Find(bone->name()) : nullptr;
        if (shared && shared->liveTransform()) bone = shared->transform;
    }
    renderer->set_bones(bones);
    std::vector<std::shared_ptr<Engine::Transform>> extra;
    // Must come before the part's Root is destroyed: the extras are moved out from under it here
    // and would otherwise be destroyed with it.
    CollectExtraBones(partRoot->transform(), extra);
    if (auto rootBone = renderer->rootBone()) {
        Bone* shared = skeleton->Find(rootBone->name());
        if (shared && shared->liveTransform()) renderer->set_rootBone(shared->transform);
    }
    Bone* rootOfSkeleton = skeleton->Find("Root");
    // The part's Root is spared when it is the very transform the skeleton uses, since destroying
    // it would take the shared bones along.
    if (!rootOfSkeleton || rootOfSkeleton->transform.get() != &partRoot->transform()) {
        Engine::DestroyImmediate(partRoot);
    }

    auto data = std::make_shared<Data>();
    // The order matters: Init reads the extra list, the renderer and its already replaced bones.
    data->SetExtraList(extra);
    data->obj = combineObj;
    data->skinned = renderer;
    data->root = rootOfSkeleton ? rootOfSkeleton->transform : nullptr;
    data->Init(skeleton);
    dataDict.Add(key, data);
    // The part takes the rig's current shape at once.
    for (const auto& bone : skeleton->bones()) data->PlaceBindMat(bone->boneName, bone->bindpose);
    data->WriteBindposes();
}

// Walks down the part's hierarchy and stops at the first bone the skeleton lacks, moving it with
// its whole subtree. With Root and Hip known and Tail and TailTip below them unknown, only Tail is
// listed, and TailTip travels with it.
void RoleBoneData::CollectExtraBones(Engine::Transform& boneT, std::vector<std::shared_ptr<Engine::Transform>>& list) {
    if (!skeleton) return;
    if (!skeleton->Find(boneT.name())) {
        Engine::Transform* parent = boneT.parentTransform();
        Bone* under = parent ? skeleton->Find(parent->name()) : nullptr;
        Engine::Transform* target = under ? under->liveTransform() : nullptr;
        if (!target) return;  // nothing to hang it under: it goes with the part's own bones
        list.push_back(boneT.shared());
        // Passing false keeps the local pose, so the bone sits relative to the shared parent as it
        // did to the part's own.
        boneT.SetParent(target, false);
        return;
    }
    // The child list is copied before the loop because the recursion can move children to another
    // parent.
    const auto children = boneT.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) CollectExtraBones((*it)->transform(), list);
}

void RoleBoneData::RemoveSkinned(int key) {
    if (auto* data = dataDict.Find(key)) {
        (*data)->Destroy();
        dataDict.Remove(key);
    }
}

// --- props

void RoleBoneData::MountSkinned(const std::shared_ptr<Engine::GameObject>& combineObj, int key, MountPoint mountPoint) {
    // Hangs a prop under the head, back or hip bone. Whatever else the key held is destroyed
    // before the bone is looked up, so a missing bone leaves the key empty.
    if (!skeleton || !Engine::IsAlive(combineObj)) return;
    const auto* held = mountDict.Find(key);
    if (held && *held == combineObj) {
        mountDict.Remove(key);  // the same prop again: placed anew, never destroyed
    } else {
        RemoveMount(key);
    }
    const char* boneName = mountPoint == MountPoint::Head ? "Head" : mountPoint == MountPoint::Back ? "Spine03" : "Hip";
    Bone* bone = skeleton->Find(boneName);
    Engine::Transform* t = bone ? bone->liveTransform() : nullptr;
    if (!t) {
        UnityLogHelper::Error("RoleBoneData.MountSkinned: the skeleton has no bone " + std::string(boneName) + " for " +
                              combineObj->name() + "; nothing is mounted");
        return;
    }
    combineObj->transform().SetParent(t, false);
    // The head transform carries the head's scale; the back and the hip take the bone's once.
    if (mountPoint != MountPoint::Head) combineObj->transform().set_localScale(bone->scale);
    if (auto renderer = combineObj->GetComponentInChildren<Engine::SkinnedMeshRenderer>())
        renderer->set_updateWhenOffscreen(isUpdateOffScreen);
    mountDict.Add(key, combineObj);
}

void RoleBoneData::RemoveMount(int key) {
    if (auto* prop = mountDict.Find(key)) {
        if (Engine::IsAlive(*prop)) Engine::Destroy(*prop);
        mountDict.Remove(key);
    }
}

// Props are looked up before parts, and one call drops at most one of the two. A prop is only
// taken out of the map here, whereas RemoveMount also destroys it.
void RoleBoneData::Remove(int key) {
    if (mountDict.Remove(key)) return;
    RemoveSkinned(key);
}

// Reaches the body and face renderers at once; parts and props read the flag when they are
// combined or mounted.
void RoleBoneData::set_IsUpdateOffScreen(bool value) {
    if (value == isUpdateOffScreen) return;
    isUpdateOffScreen = value;
    if (bodySkinned) bodySkinned->set_updateWhenOffscreen(value);
    if (faceSkinned) faceSkinned->set_updateWhenOffscreen(value);
}

}  // namespace Tamsel
