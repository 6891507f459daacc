// The per-frame module list: its owner makes one, calls Init, makes it current through
// ModuleContext, calls Update once every frame and Destroy when it goes away.
#pragma once

#include <memory>
#include <vector>

#include "core/singleton/Singleton.h"
#include "core/timer/ISubLogicModule.h"
#include "core/timer/TimeModule.h"

namespace Tamsel::Common {

class LogicModule : public Singleton<LogicModule> {
public:
    LogicModule() = default;

    void Init();
    // Each sub-module in list order; the length is read anew at every step.
    void Update();
    void Destroy();

    std::shared_ptr<TimeModule> timeModule;
    std::vector<std::shared_ptr<ISubLogicModule>> mgrList;
};

}  // namespace Tamsel::Common
