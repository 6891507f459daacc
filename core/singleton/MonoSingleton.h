// Base of component managers: one live component per class, kept across scene loads.
//
// A subclass with its own creation step overrides Awake, calls MonoSingleton<T>::Awake()
// first and goes on only when IsRegisteredInstance() (a duplicate has destroyed itself).
#pragma once

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/TypeName.h"

namespace Tamsel::Common {

template <class T>
class MonoSingleton : public Tamsel::Engine::Component {
public:
    // The registered live instance; else the first active T in the loaded scenes; else a new
    // scene object named after the class, with a T added and kept across scene loads.
    static std::shared_ptr<T> Instance() {
        if (Exist()) return instance_.lock();
        auto& engine = Tamsel::Engine::Engine::Current();
        auto found = engine.FindObjectOfType<T>();
        if (!found) {
            auto object = Tamsel::Engine::GameObject::Create(Tamsel::Engine::SimpleTypeName<T>());
            found = object->template AddComponent<T>();
            engine.DontDestroyOnLoad(*object);
        }
        instance_ = found;
        return found;
    }

    // Whether a live instance is registered; makes nothing.
    static bool Exist() { return Tamsel::Engine::IsAlive(instance_.lock()); }

    bool IsRegisteredInstance() const { return instance_.lock().get() == this; }

protected:
    // The creation hook: a second live instance destroys its own scene object at once.
    void Awake() override {
        auto self = std::static_pointer_cast<T>(shared_from_this());
        if (Exist() && !IsRegisteredInstance()) {
            Tamsel::Engine::Engine::Current().DestroyImmediate(gameObject());
            return;
        }
        if (auto object = gameObject()) Tamsel::Engine::Engine::Current().DontDestroyOnLoad(*object);
        instance_ = self;
    }

private:
    static inline std::weak_ptr<T> instance_;
};

}  // namespace Tamsel::Common
