// One early-frame hook on whichever engine is current. Tests make a fresh engine per case,
// so the hook re-registers itself on the next engine once the old one (and its hook) is gone.
#pragma once

#include <functional>
#include <memory>

namespace Tamsel::Web {

class MainLoopHook {
public:
    explicit MainLoopHook(std::function<void()> onFrame);
    // Registers the hook on the current engine unless it is registered there already.
    // Without an engine nothing happens; the owner then pumps by hand.
    void Ensure();

private:
    std::shared_ptr<std::function<void()>> onFrame_;
    std::weak_ptr<int> registration_;  // expires when the engine drops the hook
};

}  // namespace Tamsel::Web
