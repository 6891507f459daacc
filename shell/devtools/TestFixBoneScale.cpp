#include "shell/devtools/TestFixBoneScale.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/text/TextForms.h"

using Tamsel::Engine::GameObject;
using Tamsel::Engine::Space;
using Tamsel::Engine::Transform;

namespace {

// The first child's transform; none for a bone without children.
Transform* FirstChild(const Transform& parent) {
    auto child = parent.childCount() > 0 ? parent.GetChild(0) : nullptr;
    return child ? &child->transform() : nullptr;
}

}  // namespace

void TestFixBoneScale::Awake() {
    for (auto& entry : boneTrs) InitBonesTr(entry);
}

void TestFixBoneScale::InitBonesTr(BoneTr& entry) {
    if (entry.bone) entry.initScale = entry.bone->localScale();
}

void TestFixBoneScale::Update() {
    if (isWorking && !_preWorking) {
        _preWorking = true;
        StartWork();
        DoWork();
    } else if (isWorking && _preWorking) {
        DoWork();
    } else if (!isWorking && _preWorking) {
        _preWorking = false;
        StopWork();
    }
}

void TestFixBoneScale::StartWork() {
    for (const auto& entry : boneTrs) {
        const TransformPtr& bone = entry.bone;
        if (!bone || !bone->gameObject().IsAlive() || boneCloneDic.ContainsKey(bone)) continue;
        auto clone = GameObject::Create(bone->gameObject().name() + "_Clone");
        Transform& cloneT = clone->transform();
        cloneT.SetParent(bone->parentTransform(), false);
        cloneT.SetLocalPositionAndRotation(bone->localPosition(), bone->localRotation());
        cloneT.set_localScale(glm::vec3(1.0f));
        boneCloneDic.Add(bone, cloneT.shared());
        if (Transform* child = FirstChild(*bone)) {
            child->SetParent(&cloneT, true);
            child->set_localScale(bone->localScale());
        }
    }
}

void TestFixBoneScale::DoWork() {
    for (const auto& [bone, clone] : boneCloneDic) {
        Transform* child = FirstChild(*clone);
        if (!child) continue;
        clone->SetLocalPositionAndRotation(bone->localPosition(), bone->localRotation());
        const glm::vec3 p = child->localPosition();
        clone->Translate(bone->TransformPoint(p) - clone->TransformPoint(p), Space::World);
    }
}

void TestFixBoneScale::StopWork() {
    for (const auto& [bone, clone] : boneCloneDic) {
        if (Transform* child = FirstChild(*clone)) child->SetParent(bone.get(), true);
    }
    boneCloneDic.Clear();
}

float TestFixBoneScale::GetBoneLen(const glm::mat4& matrix, const glm::vec3& direction) {
    // The w of 0 keeps the matrix's translation out of the length.
    return glm::length(glm::vec3(matrix * glm::vec4(direction, 0.0f)));
}

void TestFixBoneScale::CalculateBoneRot(const BoneTr& entry) {
    if (!entry.bone) return;
    Transform* child = FirstChild(*entry.bone);
    if (!child) return;
    const glm::vec3 scale = entry.bone->localScale();
    const glm::mat4 s = glm::scale(glm::mat4(1.0f), scale);
    const glm::quat r = child->localRotation();
    // For scale (2, 1, 1) and a child turned 90 degrees about z, the child's x axis lies on the
    // bone's y and its y axis on the bone's x, so the lengths are (1, 2, 1) and the child's scale
    // becomes (2, 0.5, 1).
    const glm::vec3 lengths{GetBoneLen(s, r * glm::vec3(1, 0, 0)), GetBoneLen(s, r * glm::vec3(0, 1, 0)),
                            GetBoneLen(s, r * glm::vec3(0, 0, 1))};
    Tamsel::Engine::Console::LogError(Tamsel::NumberText(lengths.x) + ":" + Tamsel::NumberText(lengths.y) + ":" +
                                      Tamsel::NumberText(lengths.z));
    child->set_localScale(scale / lengths);
}
