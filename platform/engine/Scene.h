// Scenes: named sets of root objects, loaded single or additive and unloaded.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tamsel::Engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

class Scene {
public:
    explicit Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    // A stable copy of the root objects that are still alive.
    std::vector<std::shared_ptr<GameObject>> GetRootGameObjects() const;

private:
    friend class Engine;
    friend class GameObject;
    std::string name_;
    int handle_;
    bool loaded_ = true;
    std::vector<std::shared_ptr<GameObject>> roots_;
};

// Fills a scene that is being loaded: objects made while it runs belong to that scene.
using SceneBuilder = std::function<void(Scene& scene)>;

}  // namespace Tamsel::Engine
