/*
 * Walks the current engine's objects and keeps the first match; the callback returns false once
 * one is found, ending the walk.
 */
#include "platform/engine/FindByName.h"

#include "platform/engine/Engine.h"

namespace Tamsel::Engine {

std::shared_ptr<GameObject> FindActiveObject(const std::string& name) {
    std::shared_ptr<GameObject> found;
    Engine::Current().ForEachObject([&](GameObject& go) {
        if (go.name() == name && go.activeInHierarchy()) found = go.shared_from_this();
        return !found;
    });
    return found;
}

}  // namespace Tamsel::Engine
