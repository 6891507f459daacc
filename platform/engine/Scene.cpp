/*
 * Lists a scene's root objects in their stored order, leaving out those marked destroyed but still
 * held.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/GameObject.h"

namespace Tamsel::Engine {

std::vector<std::shared_ptr<GameObject>> Scene::GetRootGameObjects() const {
    std::vector<std::shared_ptr<GameObject>> live;
    for (const auto& root : roots_) {
        if (root->IsAlive()) live.push_back(root);
    }
    return live;
}

}  // namespace Tamsel::Engine
