// Scene objects: a name, an active flag, a transform (place in the hierarchy and pose) and a
// list of components.
#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace Tamsel::Engine {

class Component;
class Scene;
class Engine;

class GameObject : public Object, public std::enable_shared_from_this<GameObject> {
public:
    // Makes an object at the root of the scene being built, else of the active scene.
    static std::shared_ptr<GameObject> Create(std::string name = "GameObject");
    ~GameObject() override;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // The tag ("Untagged", "MainCamera", ...) and the layer (0 to 31, see LayerMask.h).
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer < 0 || layer > 31 ? 0 : layer; }

    // Helper objects the engine makes for itself (a mirror's camera) are hidden and never
    // saved: the engine's HideFlags numbers, kept for the tools that list objects.
    enum HideFlags { None = 0, HideInHierarchy = 1, DontSave = 52, HideAndDontSave = 61 };
    int hideFlags = None;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // Moves the object under a new parent (empty: to the root of its scene), keeping its local
    // pose; Transform::SetParent can keep the world pose instead.
    void SetParent(const std::shared_ptr<GameObject>& parent);

    // The scene this object belongs to (that of its root).
    std::shared_ptr<Scene> scene() const;

    // Adds a component and runs its creation step at once (when the object is active).
    // The component may already be gone on return, when its creation step destroyed it.
    // A type that needs others on its object names them, and those the object lacks are
    // added first:  using RequiredComponents = std::tuple<Animator>;
    template <class T, class... Args>
    std::shared_ptr<T> AddComponent(Args&&... args) {
        if constexpr (requires { typename T::RequiredComponents; }) {
            AddRequired(static_cast<typename T::RequiredComponents*>(nullptr));
        }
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
    // The first live component of type T on this object or its descendants, pre-order (the
    // object first, then each child's subtree in child order). Objects that are not active in
    // the hierarchy are passed over unless includeInactive.
    template <class T>
    std::shared_ptr<T> GetComponentInChildren(bool includeInactive = false) const;
    // Every such component, in the same order.
    template <class T>
    std::vector<std::shared_ptr<T>> GetComponentsInChildren(bool includeInactive = false) const;
    // Visits this object and its descendants pre-order; the walk stops when fn returns false.
    // Objects not active in the hierarchy (and what is below them) are skipped unless
    // includeInactive. Returns false when fn stopped the walk.
    template <class Fn>
    bool VisitPreOrder(Fn&& fn, bool includeInactive = false) const;

    // A stable copy of the live components, in order.
    std::vector<std::shared_ptr<Component>> components() const;
    // The list itself (destroyed ones included), for walks that run no code.
    const std::vector<std::shared_ptr<Component>>& componentList() const { return components_; }

private:
    friend class Engine;
    friend class Component;
    explicit GameObject(std::string name);
    // VisitPreOrder below an object known to be visited.
    template <class Fn>
    bool VisitFrom(Fn& fn, bool includeInactive) const;
    void Attach(const std::shared_ptr<Component>& component);
    template <class... R>
    void AddRequired(std::tuple<R...>*) {
        ((GetComponent<R>() ? void() : void(AddComponent<R>())), ...);
    }

    Transform transform_;
    bool activeSelf_ = true;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    std::weak_ptr<Scene> scene_;  // set on root objects
    std::vector<std::shared_ptr<Component>> components_;
};

template <class Fn>
bool GameObject::VisitPreOrder(Fn&& fn, bool includeInactive) const {
    if (!IsAlive() || (!includeInactive && !activeInHierarchy())) return true;
    return VisitFrom(fn, includeInactive);
}

template <class Fn>
bool GameObject::VisitFrom(Fn& fn, bool includeInactive) const {
    if (!fn(*this)) return false;
    for (const auto& child : transform_.children()) {
        if (!child->IsAlive() || (!includeInactive && !child->activeSelf())) continue;
        if (!child->VisitFrom(fn, includeInactive)) return false;
    }
    return true;
}

template <class T>
std::shared_ptr<T> GameObject::GetComponentInChildren(bool includeInactive) const {
    std::shared_ptr<T> found;
    VisitPreOrder(
        [&](const GameObject& go) {
            found = go.GetComponent<T>();
            return !found;
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<std::shared_ptr<T>> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<std::shared_ptr<T>> found;
    VisitPreOrder(
        [&](const GameObject& go) {
            for (auto& c : go.GetComponents<T>()) found.push_back(std::move(c));
            return true;
        },
        includeInactive);
    return found;
}

}  // namespace Tamsel::Engine
