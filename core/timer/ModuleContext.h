// The running module list, set by whoever creates it; one-shot timers join its time module.
#pragma once

#include <memory>

#include "core/timer/LogicModule.h"

namespace Tamsel::Common {

class ModuleContext {
public:
    static inline std::shared_ptr<LogicModule> currentModule;

    // The current module list's time module; none while no initialised list is current.
    static TimeModule* timeModule() { return currentModule ? currentModule->timeModule.get() : nullptr; }
};

}  // namespace Tamsel::Common
