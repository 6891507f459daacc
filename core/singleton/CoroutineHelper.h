// The component singleton that hosts routines for code that is not itself a component, and
// raises its per-frame callback list OnUpdate once every frame.
#pragma once

#include <memory>
#include <vector>

#include "platform/delegate/Delegate.h"
#include "core/singleton/MonoSingleton.h"

namespace Tamsel::Common {

class CoroutineHelper : public MonoSingleton<CoroutineHelper> {
public:
    // Appends a callback; the same callback may be in the list more than once.
    void AddOnUpdate(Action callback);
    // Removes the last occurrence of an equal callback (same target and method), if any.
    void RemoveOnUpdate(const Action& callback);
    size_t onUpdateCount() const { return onUpdate_->size(); }

protected:
    void Update() override;

private:
    // Replaced as a whole on every change, so a running step keeps the list it began with.
    std::shared_ptr<const std::vector<Action>> onUpdate_ = std::make_shared<std::vector<Action>>();
};

}  // namespace Tamsel::Common
