/*
 * Tracks member toggles and the active one through weak pointers, so that activating one switches
 * off its predecessor.
 */
#include "core/input/CustomToggleGroup.h"

#include <algorithm>

#include "core/input/CustomToggle.h"

namespace Tamsel::Common {

void CustomToggleGroup::AddToggle(const std::shared_ptr<CustomToggle>& toggle) {
    if (toggle) toggles.push_back(toggle);
}

void CustomToggleGroup::RemoveToggle(const std::shared_ptr<CustomToggle>& toggle) {
    // Expired members lock to null, so a null argument erases the first expired entry.
    auto it = std::find_if(toggles.begin(), toggles.end(), [&](const auto& member) { return member.lock() == toggle; });
    if (it != toggles.end()) toggles.erase(it);
    if (toggle && activeToggle.lock() == toggle) activeToggle.reset();
}

void CustomToggleGroup::SetActiveToggle(const std::shared_ptr<CustomToggle>& toggle) {
    auto active = activeToggle.lock();
    // Activating the active toggle again switches nothing off; SetOff does not call back here.
    if (Tamsel::Engine::IsAlive(active) && active != toggle) active->SetOff();
    activeToggle = toggle;
}

}  // namespace Tamsel::Common
