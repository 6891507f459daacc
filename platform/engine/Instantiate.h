// The engine's object copy: a new scene object tree shaped like the original (names, active
// flags, tags, layers, local poses, children), with a copy of each component that knows how to copy itself.
#pragma once

#include <memory>

#include "platform/engine/GameObject.h"

namespace Tamsel::Engine {

// Implemented by components that are copied along with their object.
class ICloneableComponent {
public:
    virtual ~ICloneableComponent() = default;
    // Adds this component's copy to `clone` (clone.AddComponent<...>() and copies the fields).
    virtual void CloneTo(GameObject& clone) const = 0;
};

// A copy of `original` at the root of the scene for new objects. The whole tree is built
// before it is activated, so the copies' creation steps run once every part is in place.
// Components that are not ICloneableComponent are not copied. Empty for a destroyed original.
std::shared_ptr<GameObject> Instantiate(const std::shared_ptr<GameObject>& original);

}  // namespace Tamsel::Engine
