// Book-keeping of one scheduled routine (internal to the engine kernel).
#pragma once

#include <memory>

#include "platform/engine/Routine.h"

namespace Tamsel::Engine {

class Component;

struct RoutineState {
    Routine::Handle handle;
    std::weak_ptr<Component> owner;
    int suspendFrame = 0;     // frame in which it last began to wait
    bool resuming = false;    // inside handle.resume()
    bool stopRequested = false;
    bool finished = false;
};

}  // namespace Tamsel::Engine
