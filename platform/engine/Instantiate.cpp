/*
 * Copies an object tree from the top down. Instantiate makes the root copy and switches it off,
 * CopyInto recursively adds cloned components and children, and the root's own active flag is
 * restored last.
 */
#include "platform/engine/Instantiate.h"

#include "platform/engine/Component.h"
#include "platform/engine/Console.h"

namespace Tamsel::Engine {
namespace {

void CopyInto(const GameObject& original, GameObject& copy) {
    for (const auto& component : original.components()) {
        if (const auto* cloneable = dynamic_cast<const ICloneableComponent*>(component.get())) cloneable->CloneTo(copy);
    }
    for (const auto& child : original.transform().children()) {
        if (!child->IsAlive()) continue;
        auto childCopy = GameObject::Create(child->name());
        childCopy->SetActive(child->activeSelf());
        childCopy->set_tag(child->tag());
        childCopy->set_layer(child->layer());
        // Done before the recursion, so the child already sits under the inactive root when its
        // components are attached.
        childCopy->SetParent(copy.shared_from_this());
        const auto& pose = child->transform();
        childCopy->transform().SetLocalPositionAndRotation(pose.localPosition(), pose.localRotation());
        childCopy->transform().set_localScale(pose.localScale());
        CopyInto(*child, *childCopy);
    }
}

}  // namespace

std::shared_ptr<GameObject> Instantiate(const std::shared_ptr<GameObject>& original) {
    if (!IsAlive(original)) {
        Console::LogError("Instantiate: the original object is missing or destroyed");
        return nullptr;
    }
    auto copy = GameObject::Create(original->name());
    copy->SetActive(false);
    copy->set_tag(original->tag());
    copy->set_layer(original->layer());
    // The copy takes the original's world position and rotation and its local scale.
    copy->transform().SetPositionAndRotation(original->transform().position(), original->transform().rotation());
    copy->transform().set_localScale(original->transform().localScale());
    CopyInto(*original, *copy);
    // Uses the original's own flag, not its state in the hierarchy: an original that is active
    // itself but under an inactive parent gives an active copy, since the copy is a root.
    copy->SetActive(original->activeSelf());
    return copy;
}

}  // namespace Tamsel::Engine
