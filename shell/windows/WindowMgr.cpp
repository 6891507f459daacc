#include "shell/windows/WindowMgr.h"

#include "platform/engine/Engine.h"

namespace Tamsel {
namespace {

// The active object at a path of names whose first name is a root object's, as the engine's
// find by path does; none when there is none.
std::shared_ptr<Engine::GameObject> FindActiveByPath(const std::string& path) {
    const size_t slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    const std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    auto& engine = Engine::Engine::Current();
    auto scenes = engine.loadedScenes();
    if (auto kept = engine.keptObjectsScene()) scenes.push_back(kept);
    for (const auto& scene : scenes) {
        for (const auto& root : scene->GetRootGameObjects()) {
            if (root->name() != rootName || !root->activeInHierarchy()) continue;
            auto found = rest.empty() ? root : root->transform().Find(rest);
            if (Engine::IsAlive(found) && found->activeInHierarchy()) return found;
        }
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<Engine::GameObject> WindowMgr::GetUIRoot() {
    auto cached = UIRoot.lock();
    if (Engine::IsAlive(cached)) return cached;
    auto found = FindActiveByPath(kUIRootPath);
    UIRoot = found;
    return found;
}

}  // namespace Tamsel
