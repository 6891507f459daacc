// A one-shot timer of the current module list: fires its callback once, in the first frame
// tick at which its length has passed; Reset arms it again. The record stays in the module's
// list until Destroy, also when the handle itself goes away.
#pragma once

#include <memory>

#include "platform/delegate/Delegate.h"
#include "core/timer/TimeType.h"
#include "core/timer/TimerInternal.h"

namespace Tamsel::Common {

class Timer {
public:
    // Needs a current, initialised module list (ModuleContext); without one the error is
    // logged and the handle acts as destroyed.
    Timer(float time, Action callback, TimeType type = TimeType::GameTime);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    bool enable() const;
    void set_enable(bool value);
    float Elapsed() const;
    void Reset(float time = 0);
    void SetCallback(Action callback);
    void Destroy();

private:
    bool IsValid() const { return !isDestroy && timer != nullptr; }

    std::shared_ptr<TimerInternal> timer;
    bool isDestroy = true;
};

}  // namespace Tamsel::Common
