// Scene objects: a name, an active flag, a place in a hierarchy and a list of components.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"

namespace Tamsel::Engine {

class Component;
class Scene;
class Engine;

class GameObject;

// The object's place in the hierarchy. Later: local position, rotation and scale.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    GameObject& gameObject() const { return owner_; }

    std::shared_ptr<GameObject> parent() const { return parent_.lock(); }
    // A stable copy of the children, in order.
    std::vector<std::shared_ptr<GameObject>> children() const { return children_; }
    // The live list itself, for walks that run no code which could change it.
    const std::vector<std::shared_ptr<GameObject>>& childList() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    std::shared_ptr<GameObject> GetChild(int index) const;
    // The first child with that name, or a path of names separated by '/'.
    std::shared_ptr<GameObject> Find(const std::string& path) const;

private:
    friend class GameObject;
    friend class Engine;
    GameObject& owner_;
    std::weak_ptr<GameObject> parent_;
    std::vector<std::shared_ptr<GameObject>> children_;
};

class GameObject : public Object, public std::enable_shared_from_this<GameObject> {
public:
    // Makes an object at the root of the scene being built, else of the active scene.
    static std::shared_ptr<GameObject> Create(std::string name = "GameObject");
    ~GameObject() override;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // Moves the object under a new parent (empty: to the root of its scene).
    void SetParent(const std::shared_ptr<GameObject>& parent);

    // The scene this object belongs to (that of its root).
    std::shared_ptr<Scene> scene() const;

    // Adds a component and runs its creation step at once (when the object is active).
    // The component may already be gone on return, when its creation step destroyed it.
    template <class T, class... Args>
    std::shared_ptr<T> AddComponent(Args&&... args) {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        Attach(component);
        return component;
    }

    // The first live component of type T or of a type derived from it.
    template <class T>
    std::shared_ptr<T> GetComponent() const {
        for (const auto& c : components_) {
            if (auto typed = std::dynamic_pointer_cast<T>(c); typed && typed->IsAlive()) return typed;
        }
        return nullptr;
    }
    template <class T>
    std::vector<std::shared_ptr<T>> GetComponents() const {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& c : components_) {
            if (auto typed = std::dynamic_pointer_cast<T>(c); typed && typed->IsAlive()) found.push_back(typed);
        }
        return found;
    }
    // A stable copy of the live components, in order.
    std::vector<std::shared_ptr<Component>> components() const;
    // The list itself (destroyed ones included), for walks that run no code.
    const std::vector<std::shared_ptr<Component>>& componentList() const { return components_; }

private:
    friend class Engine;
    friend class Component;
    explicit GameObject(std::string name);
    void Attach(const std::shared_ptr<Component>& component);

    Transform transform_;
    bool activeSelf_ = true;
    std::weak_ptr<Scene> scene_;  // set on root objects
    std::vector<std::shared_ptr<Component>> components_;
};

}  // namespace Tamsel::Engine
