// Looking up the parts of a window's template instance.
#pragma once

#include <memory>
#include <string>

#include "core/log/UnityLogHelper.h"
#include "platform/engine/GameObject.h"

namespace Tamsel::WindowNodes {

// The first live component of type T on the object or below it, depth first.
template <class T>
std::shared_ptr<T> FindInChildren(const Engine::GameObject& object) {
    if (auto found = object.GetComponent<T>()) return found;
    for (const auto& child : object.transform().childList()) {
        if (auto found = FindInChildren<T>(*child)) return found;
    }
    return nullptr;
}

// The component T on the node at `path` below the root; a missing node or component is
// an error line naming the window and the path.
template <class T>
std::shared_ptr<T> Require(const std::shared_ptr<Engine::GameObject>& root, const std::string& windowName,
                           const std::string& path, const char* what) {
    auto node = root ? root->transform().Find(path) : nullptr;
    auto found = node ? node->GetComponent<T>() : nullptr;
    if (!found) Common::UnityLogHelper::Error(windowName + ": the template has no " + what + " at " + path);
    return found;
}

}  // namespace Tamsel::WindowNodes
