// The sub-module that owns the one-shot timers.
#pragma once

#include <memory>

#include "core/timer/ISubLogicModule.h"
#include "core/timer/TimerContent.h"

namespace Tamsel::Common {

// Forwards ticks and teardown to timerContent, which is null until Init, so both do nothing before
// that.
class TimeModule : public ISubLogicModule {
public:
    void Init() override { timerContent = std::make_shared<TimerContent>(); }
    void Update() override {
        if (timerContent) timerContent->Update();
    }
    // The emptied content stays in place, and its GetTimer then returns null.
    void Destroy() override {
        if (timerContent) timerContent->Destroy();
    }

    std::shared_ptr<TimerContent> timerContent;
};

}  // namespace Tamsel::Common
