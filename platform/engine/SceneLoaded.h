// The scene-loaded notification: raised after a scene has been loaded and built, with the
// scene and how it was loaded. Handlers run in the order they subscribed.
#pragma once

#include <functional>
#include <memory>

#include "platform/engine/Scene.h"

namespace Tamsel::Engine {

class SceneLoaded {
public:
    using Handler = std::function<void(const std::shared_ptr<Scene>&, LoadSceneMode)>;
    // Returns an id for Unsubscribe.
    static int Subscribe(Handler handler);
    static void Unsubscribe(int id);
    static void Raise(const std::shared_ptr<Scene>& scene, LoadSceneMode mode);
};

}  // namespace Tamsel::Engine
