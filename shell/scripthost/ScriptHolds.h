// What a script state holds on the module: event listeners, timers, routines, script
// components, and releasers that later bindings add. Dropped as a whole before the state is
// closed, so nothing in the module calls into a closed state.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/events/EventListener.h"
#include "core/timer/TimerV2.h"

namespace Tamsel {

class ScriptComponent;

struct ScriptHolds {
    struct Listener {
        bool pre;
        int eventId;
        const void* function;  // the script function's identity
        Common::EventListener listener;
    };
    std::vector<Listener> listeners;
    std::vector<std::weak_ptr<Common::TimerV2>> timers;
    std::vector<std::weak_ptr<ScriptComponent>> components;
    // Later bindings (AppManager's delegates, ...) add how to drop what they gave the scripts.
    std::vector<std::function<void()>> releasers;

    void DropAll();
};

}  // namespace Tamsel
