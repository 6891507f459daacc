/*
 * Shapes a bone by recomputing its bind pose and its children's offsets from the recorded
 * originals, so repeated calls do not compound. BindTransform records the offsets, SetScale
 * stretches them, and Update writes them to the children.
 */
#include "avatar/rig/Bone.h"

#include <glm/matrix.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/Pose.h"

namespace Tamsel {

Bone::Bone(const glm::mat4& pose, std::string bone)
    : boneName(std::move(bone)), b2wMat(glm::inverse(pose)), bindpose(pose), originBindpose(pose) {}

void Bone::BindTransform(const std::shared_ptr<Engine::Transform>& t) {
    transform = t;
    name = t ? t->name() : std::string();
    children.clear();
    originChildLocPoses.clear();
    childLocPoses.clear();
    if (!t) return;
    for (const auto& child : t->childList()) {
        children.push_back(child->transform().shared());
        originChildLocPoses.push_back(child->transform().localPosition());
        childLocPoses.push_back(child->transform().localPosition());
    }
}

glm::mat4 Bone::SetScale(float x, float y, float z) {
    const float values[3] = {x, y, z};
    // Skipping values near 0 also keeps the division by scale below finite.
    for (int axis = 0; axis < 3; ++axis) {
        if (!Engine::Mathf::Approximately(values[axis], 0.0f)) scale[axis] = values[axis];
    }
    // The vertex goes into the bone's space at bind and is scaled there, along the bone's axes.
    bindpose = glm::inverse(b2wMat * Engine::ScaleMatrix(1.0f / scale));
    // With x at 2, a child at (0.3, 0, 0) goes to (0.6, 0, 0).
    for (size_t i = 0; i < childLocPoses.size(); ++i) childLocPoses[i] = originChildLocPoses[i] * scale;
    return bindpose;
}

// Since the factors stay, a later SetScale(0, 0, 0) brings the old shape back.
void Bone::Reset() { bindpose = originBindpose; }

void Bone::Update() {
    // This tests the bound transform's name, not boneName.
    if (name == "Root" || name == "Head") return;
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i] && children[i]->gameObject().IsAlive()) children[i]->set_localPosition(childLocPoses[i]);
    }
}

Engine::Transform* Bone::liveTransform() const {
    return transform && transform->gameObject().IsAlive() ? transform.get() : nullptr;
}

}  // namespace Tamsel
