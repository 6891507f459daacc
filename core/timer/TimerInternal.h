// The record of one one-shot timer, recycled through its content's pool.
#pragma once

#include <memory>

#include "platform/delegate/Delegate.h"
#include "core/timer/TimeType.h"

namespace Tamsel::Common {

class TimerContent;

class TimerInternal : public std::enable_shared_from_this<TimerInternal> {
public:
    void Init(float time, Action callback, TimeType type);
    // A time above 0 replaces the length; the count starts again now.
    void Reset(float time = 0);
    // Seconds since the last start, at most the length.
    float Elapsed() const;
    // Fires once, in the first tick at which the length has passed, and disables itself first.
    void Tick();
    void SetCallback(Action callback);
    // Disabled, callback dropped, back to the content it came from.
    void Release();

    std::weak_ptr<TimerContent> content;
    float time = 0;
    TimeType type = TimeType::GameTime;
    Action callback;
    float start = 0;
    bool enable = false;
};

}  // namespace Tamsel::Common
