/*
 * Walks the current engine's objects until a name matches, but returns null before calling
 * Engine::Current() when no engine is current.
 */
#include "platform/engine/FindObject.h"

#include "platform/engine/Engine.h"

namespace Tamsel::Engine {

std::shared_ptr<GameObject> FindActiveObject(const std::string& name) {
    if (!Engine::HasCurrent()) return nullptr;
    std::shared_ptr<GameObject> found;
    Engine::Current().ForEachObject([&](GameObject& go) {
        if (go.activeInHierarchy() && go.name() == name) found = go.shared_from_this();
        return !found;
    });
    return found;
}

}  // namespace Tamsel::Engine
