/*
 * Releases everything a script state holds on the module. Each list is emptied before it is
 * walked, so a callback that adds to it or calls DropAll again cannot disturb the loop.
 */
#include "shell/scripthost/ScriptHolds.h"

#include "core/events/EventCenter.h"
#include "platform/engine/Engine.h"
#include "shell/scripthost/ScriptComponent.h"

namespace Tamsel {

void ScriptHolds::DropAll() {
    for (const auto& held : std::exchange(listeners, {})) {
        if (held.pre) {
            Common::EventCenter::RemovePreListener(held.eventId, held.listener);
        } else {
            Common::EventCenter::RemoveListener(held.eventId, held.listener);
        }
    }
    for (const auto& timer : std::exchange(timers, {})) {
        if (auto live = timer.lock()) live->Stop();
    }
    for (const auto& component : std::exchange(components, {})) {
        if (auto live = component.lock()) {
            // Detached first, so the script references go even when no engine is current.
            live->Detach();
            if (live->IsAlive() && Engine::Engine::HasCurrent()) Engine::Engine::Current().Destroy(live);
        }
    }
    for (const auto& release : std::exchange(releasers, {})) release();
}

}  // namespace Tamsel
