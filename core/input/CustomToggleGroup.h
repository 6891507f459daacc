// The group of exclusive toggles: at most one member is on, the one switched on last.
// After a direct SetOff of that member, activeToggle still names it although it is off.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"

namespace Tamsel::Common {

class CustomToggle;

class CustomToggleGroup : public Tamsel::Engine::Component {
public:
    // Members are held weakly: the group does not keep destroyed toggles alive.
    std::vector<std::weak_ptr<CustomToggle>> toggles;
    std::weak_ptr<CustomToggle> activeToggle;

    // Appends the toggle (a toggle listed already is listed again).
    void AddToggle(const std::shared_ptr<CustomToggle>& toggle);
    // Removes its first occurrence; when it is the active toggle there is no active one left.
    void RemoveToggle(const std::shared_ptr<CustomToggle>& toggle);
    // Switches off the live active toggle, when it is another one, and makes this one active.
    void SetActiveToggle(const std::shared_ptr<CustomToggle>& toggle);
};

}  // namespace Tamsel::Common
