// The one-shot timers of a time module: the records in use, in the order they were taken,
// and the pool they come from and go back to.
#pragma once

#include <memory>
#include <vector>

#include "core/pool/ObjectPool.h"
#include "core/timer/TimerInternal.h"

namespace Tamsel::Common {

class TimerContent : public std::enable_shared_from_this<TimerContent> {
public:
    // Empty after Destroy.
    std::shared_ptr<TimerInternal> GetTimer();
    void ReleaseTimer(const std::shared_ptr<TimerInternal>& timer);
    // Ticks each record by index, reading the length anew at every step: a record taken out
    // during the loop shifts the later ones down, one made during it is ticked in this loop.
    void Update();
    void Destroy();

    std::unique_ptr<ObjectPool<TimerInternal>> pool = std::make_unique<ObjectPool<TimerInternal>>();
    std::unique_ptr<std::vector<std::shared_ptr<TimerInternal>>> list =
        std::make_unique<std::vector<std::shared_ptr<TimerInternal>>>();
};

}  // namespace Tamsel::Common
