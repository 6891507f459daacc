/*
 * Forwards a component's enable switch and routine calls to the current engine, and answers
 * questions about its owning object, which it reaches through a weak reference that may have
 * expired.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"

namespace Tamsel::Engine {

Component::Component() = default;
Component::~Component() = default;

std::string Component::objectName() const {
    auto go = gameObject();
    return go ? go->name() : std::string();
}

void Component::set_enabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // The flag is stored before this call because the engine's guards read it again.
    if (IsAlive() && Engine::HasCurrent()) Engine::Current().SetComponentEnabled(*this, value);
}

bool Component::isActiveAndEnabled() const {
    if (!IsAlive() || !enabled_) return false;
    auto go = gameObject();
    return go && go->activeInHierarchy();
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return Engine::Current().StartRoutine(shared_from_this(), std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) { Engine::Current().StopRoutine(handle); }

void Component::StopAllCoroutines() { Engine::Current().StopRoutinesOf(this); }

}  // namespace Tamsel::Engine
