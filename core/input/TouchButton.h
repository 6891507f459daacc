// Holds touch callbacks for scripts. Nothing raises them yet: the component has no touch
// handling of its own.
#pragma once

#include <vector>

#include "platform/delegate/Delegate.h"
#include "platform/engine/Component.h"

namespace Tamsel::Common {

class TouchButton : public Tamsel::Engine::Component {
public:
    std::vector<Action> touchCallback;

    void AddTouchEvent(Action callback) { touchCallback.push_back(std::move(callback)); }
};

}  // namespace Tamsel::Common
