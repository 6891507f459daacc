// A component attached to a scene object, with the engine's lifecycle steps.
//
// Order for one component: Awake (on creation, or on first activation), OnEnable, then on a
// later frame Start once before its first FixedUpdate/Update, then FixedUpdate, Update and
// LateUpdate each frame while it is enabled and its object is active; OnDisable when it or its
// object is switched off; OnDestroy when it is destroyed. Every step runs inside the engine's
// exception boundary.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace Tamsel::Engine {

class GameObject;
class Engine;

class Component : public Object, public std::enable_shared_from_this<Component> {
public:
    Component();
    ~Component() override;

    // The owning object; empty once the component has been destroyed with its object.
    std::shared_ptr<GameObject> gameObject() const { return gameObject_.lock(); }
    // Name of the owning object.
    std::string objectName() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool value);
    // Enabled, alive and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Routines run one step per frame or per completed wait; they die with the component
    // and stop when its object is deactivated.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    template <class T>
    std::shared_ptr<T> GetComponent() const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Engine;

    std::weak_ptr<GameObject> gameObject_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroying_ = false;    // its destroy has begun
    bool started_ = false;
    int bornFrame_ = 0;
};

}  // namespace Tamsel::Engine

#include "platform/engine/GameObject.h"

namespace Tamsel::Engine {
template <class T>
std::shared_ptr<T> Component::GetComponent() const {
    auto go = gameObject();
    return go ? go->GetComponent<T>() : nullptr;
}
}  // namespace Tamsel::Engine
