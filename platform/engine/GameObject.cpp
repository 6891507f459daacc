/*
 * Keeps each object's place in the hierarchy consistent. A root is listed in its scene's roots_
 * and holds scene_; a child is listed in its parent's children_ and finds its scene by climbing to
 * the root. SetActive and SetParent read activeInHierarchy before they edit anything, then hand
 * the old value to the engine.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Component.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"

namespace Tamsel::Engine {

GameObject::GameObject(std::string name) : Object(std::move(name)), transform_(*this) {}
GameObject::~GameObject() = default;

std::shared_ptr<GameObject> GameObject::Create(std::string name) {
    auto& engine = Engine::Current();
    std::shared_ptr<GameObject> object(new GameObject(std::move(name)));
    auto scene = engine.sceneForNewObjects();
    object->scene_ = scene;
    scene->roots_.push_back(object);
    return object;
}

bool GameObject::activeInHierarchy() const {
    if (!IsAlive() || !activeSelf_) return false;
    auto parent = transform_.parent();
    return !parent || parent->activeInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || !IsAlive()) return;
    // Read before the flag flips, as it cannot be worked out afterwards. Under an inactive parent
    // it is false before and after.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    Engine::Current().OnActiveChanged(*this, was);
}

std::shared_ptr<Scene> GameObject::scene() const {
    const GameObject* root = this;
    while (auto parent = root->transform_.parent()) root = parent.get();
    return root->scene_.lock();
}

void GameObject::SetParent(const std::shared_ptr<GameObject>& parent) {
    if (!IsAlive() || transform_.parent() == parent) return;
    // A destroyed parent is out of every walk, and so would the child be.
    if (parent && !parent->IsAlive()) {
        Console::LogError("SetParent refused: \"" + parent->name() + "\", the parent given to \"" + name() +
                          "\", has been destroyed");
        return;
    }
    // The new parent may not be this object or one of its descendants.
    for (auto p = parent; p; p = p->transform_.parent()) {
        // The climb starts at the new parent itself, so parenting an object to itself is caught
        // too. A cycle would make scene() loop forever.
        if (p.get() == this) {
            Console::LogError("SetParent refused: \"" + name() + "\" cannot go under \"" + parent->name() +
                              "\", which is itself or below it");
            return;
        }
    }
    // Holds a reference while the object is in neither list, since the erased entry may have been
    // the last owner.
    auto self = shared_from_this();
    const bool was = activeInHierarchy();
    // Must be read before the links change, because scene() climbs through the current parent.
    auto oldScene = scene();
    if (auto old = transform_.parent()) {
        std::erase(old->transform_.children_, self);
    } else if (oldScene) {
        std::erase(oldScene->roots_, self);
    }
    transform_.parent_ = parent;
    if (parent) {
        parent->transform_.children_.push_back(self);
        scene_.reset();
    } else {
        scene_ = oldScene;
        if (oldScene) oldScene->roots_.push_back(self);
    }
    transform_.MarkWorldDirty();
    // An active object moved under an inactive parent goes from true to false here, though its own
    // flag is unchanged.
    if (was != activeInHierarchy()) Engine::Current().OnActiveChanged(*this, was);
}

std::vector<std::shared_ptr<Component>> GameObject::components() const {
    std::vector<std::shared_ptr<Component>> live;
    for (const auto& c : components_) {
        if (c->IsAlive()) live.push_back(c);
    }
    return live;
}

void GameObject::Attach(const std::shared_ptr<Component>& component) {
    component->gameObject_ = shared_from_this();
    component->set_name(name());
    components_.push_back(component);
    // Comes last, so the component is already listed and linked to its object when the engine
    // hears of it.
    Engine::Current().ComponentAttached(component);
}

}  // namespace Tamsel::Engine
